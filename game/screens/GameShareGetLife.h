#pragma once
#include "engine/scene/Scene.h"

/// The revive offer at the end of a good run: share the game to bring the monsters back, or decline.
/// It only reports the choice (a share request in GameData, a decline by notification); the play layer
/// does the revive and removes the dialog after a successful share.
class GameShareGetLife : public engine::Layer {
public:
    static engine::Ptr<GameShareGetLife> create();

    bool init() override;

    // Button tags.
    static constexpr int kTagDecline = 1;
    static constexpr int kTagShare = 2;
    static constexpr int kTagClose = 3;
    /// Tag of the dialog's frame, the parent of everything else it shows.
    static constexpr int kTagFrame = 10;

    void initData();
    void menuCallBack(engine::Node* sender);
};
