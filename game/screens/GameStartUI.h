#pragma once
#include "engine/scene/Scene.h"

#include <functional>
#include <vector>

namespace engine {
class Label;
class Menu;
class Sprite;
} // namespace engine
class GameRoles;
class GameSprite;

/// The title screen: logo, the spirits of the current collection row, the next pair of monsters, clouds,
/// the start button and the corner fan menu that opens settings and the other sub-screens.
///
/// Its state is public for the same reason as the play layer's: tests and the state dump read it.
class GameStartUI : public engine::Layer {
public:
    static engine::Ptr<engine::Scene> createScene();
    static engine::Ptr<GameStartUI> create();

    GameStartUI();
    ~GameStartUI() override;
    bool init() override;

    // Tags of children other code finds.
    static constexpr int kTagCloud1 = 1, kTagCloud2 = 2, kTagCloud3 = 3;
    static constexpr int kTagLogo = 10;
    static constexpr int kTagLivesMenu = 11;
    static constexpr int kTagStartMenu = 12;
    static constexpr int kTagFanMenu = 13;
    static constexpr int kTagHeart = 520;
    // Button tags.
    static constexpr int kTagFanButton = 20;
    static constexpr int kTagSettings = 21;
    static constexpr int kTagAchievements = 22;
    static constexpr int kTagLeaderboard = 23;
    static constexpr int kTagStart = 24;
    static constexpr int kTagCollection = 34;
    // Action tag of the fan button's bounce.
    static constexpr int kTagFanBounce = 11;
    /// Z-order of the sub-screens that slide in over the title.
    static constexpr int kZSubScreen = 1000;
    /// Above the spirits, below the buttons and the fan's panel.
    static constexpr int kZProgressNotice = 4;
    /// Holiday decorations end at this local time.
    static constexpr const char* kHolidayEnd = "2015-03-15 21:09:27";

    int buttonsEnabled = 0;
    bool fanClosed = true;
    bool inputAllowed = true;
    std::vector<engine::Ptr<GameSprite>> titleSprites;
    engine::Ptr<GameRoles> roleA, roleB;
    engine::Menu* fanMenu = nullptr;
    engine::Menu* startMenu = nullptr;
    engine::Menu* livesMenu = nullptr;
    engine::Sprite* fanPanel = nullptr;
    /// The four item menus of the fan panel: settings, achievements, leaderboard, collection.
    std::vector<engine::Menu*> fanItemMenus;
    engine::Label* livesLabel = nullptr;
    /// The note that progress is not being kept; made when first needed, shown only while it is.
    engine::Node* progressNotice = nullptr;

    void initData();
    void initRoleAndSprite();
    void menuCallBack(engine::Node* sender);
    void stratGame();
    /// True (and "File_Christmas" stored as 1) while the holiday lasts.
    bool isChristmas();
    void showTitle();
    void titleHandleCallBack(engine::Node* node);
    void playCollisionEffect();
    void allElementMoveOutAction();
    void allElementMoveInAction();
    void hideBackgroundAction(int mode);
    void hideBackgroundOutAndInAction(int mode);
    void allAction(int item);
    void xinEffect();
    void xinEffect2();
    void allSpriteFlingAction();
    void hideAllSprite();
    void roleSpriteFlyingAction(GameRoles* monster, int which);
    void playSoundsRoleKeepSprite();
    void cloudMove();
    void showTimeLimitTips();

    /// The spirit row for a collection progress: the first kind of the row minus one (0, 7, ... 28).
    static int rowBase(int collision);

    void update(float dt) override;
    void showProgressNotice(bool needed);

private:
    bool holidayMode() const;
    void addLogo(const char* frame);
    /// Slides a sub-screen in over the title after closing the fan and moving the title's elements out.
    void openSubScreen(engine::Lent<engine::Node> screen, bool easeBackOut);
    void runDelayed(float seconds, std::function<void()> then);
};
