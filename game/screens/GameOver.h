#pragma once
#include "engine/scene/Scene.h"

#include <string>

/// The overlay that ends a run: score and best score, a new best celebrated, and play again, share or
/// back to the title.
class GameOver : public engine::Layer {
public:
    static engine::Ptr<GameOver> create();

    GameOver();
    bool init() override;

    // Button tags.
    static constexpr int kTagAgain = 26;
    static constexpr int kTagShare = 27;
    static constexpr int kTagHome = 28;
    /// Tag of the board holding the score rows and the play-again button.
    static constexpr int kTagBoard = 10;
    /// Tag of the new-best badge (shown only for a new best).
    static constexpr int kTagBadge = 11;
    /// Tag of the new-best particles (shown only for a new best).
    static constexpr int kTagRecordEffect = 12;
    static constexpr const char* kLeaderboardId = "Leaderboard_HighScore";

    void initData();
    void menuCallBack(engine::Node* sender);
    void shareGame();
    void playPoJiLuSounds();
    void showTimeLimitTips();

    /// The share message: the localised text with its one "%d" replaced by the score.
    static std::string shareMessage(int score);

    /// Cleared when the play-time reminder covers the overlay; the buttons then do nothing.
    bool inputAllowed = true;
    /// Set once a button or the back key started leaving; building the next scene clears the shared
    /// lock, so this one keeps a second press during the fade from doing anything.
    bool leaving = false;

private:
    /// Leaves for the scene the factory builds, through a fade to white.
    void leaveTo(engine::Ptr<engine::Scene> next, float fadeSeconds);
};
