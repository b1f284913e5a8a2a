#pragma once
#include "engine/scene/Scene.h"

/// Announces a newly unlocked spirit (the kind in GameData's newSpriteKind) and offers to share it. On
/// closing it tells the play layer whether another spirit waits or the game-over overlay comes next.
class GameGetSpriteLayer : public engine::Layer {
public:
    static engine::Ptr<GameGetSpriteLayer> create();

    GameGetSpriteLayer();
    ~GameGetSpriteLayer() override;
    bool init() override;

    // Button tags.
    static constexpr int kTagShare = 1;
    static constexpr int kTagClose = 2;
    /// Tag of the close button's menu.
    static constexpr int kTagCloseMenu = 11;
    /// Tag of the panel, the parent of the texts, buttons and the spirit.
    static constexpr int kTagPanel = 10;
    /// Tag of the shown spirit on the panel.
    static constexpr int kTagSpirit = 12;
    /// The special spirit, drawn as a plain picture.
    static constexpr int kSpecialKind = 36;
    /// The spirit is drawn large here (runs keep their own sizes); the special one is a bigger picture.
    static constexpr float kSpiritScale = 2.2f;
    static constexpr float kSpecialScale = 1.5f;

    void initData();
    void menuCallBack(engine::Node* sender);
    void shareGame();
    void removeMySelf();

    /// Set once closing started; a second close during the slide-out is ignored.
    bool closing = false;
};
