#pragma once
#include "engine/scene/Scene.h"

namespace engine {
class MenuItemSprite;
}

/// The settings panel that slides in over the title: music and sound switches, a tutorial replay, the
/// maker's social page and a back button. The switches write through to the key-value store at once.
class GameSettingLayer : public engine::Layer {
public:
    /// Builds the panel; while it exists the title's buttons are locked.
    static engine::Ptr<GameSettingLayer> create();

    GameSettingLayer();
    bool init() override;

    // Button tags.
    static constexpr int kTagFollow = 1;
    static constexpr int kTagBack = 2;
    static constexpr int kTagHelp = 3;
    static constexpr int kTagMusicOn = 30;
    static constexpr int kTagMusicOff = 31;
    static constexpr int kTagSoundOn = 32;
    static constexpr int kTagSoundOff = 33;
    /// Tag of the back button's menu among the layer's children.
    static constexpr int kTagBackMenu = 11;

    void initData();
    void menuCallBcak(engine::Node* sender);

    /// The knob buttons (null until built): music on/off, sound on/off.
    engine::MenuItemSprite* musicOnKnob = nullptr;
    engine::MenuItemSprite* musicOffKnob = nullptr;
    engine::MenuItemSprite* soundOnKnob = nullptr;
    engine::MenuItemSprite* soundOffKnob = nullptr;
    /// Set once the panel starts to close.
    bool closing = false;

private:
    void closeLayer();
    /// One on/off switch: its base at the point (returned) and both knobs, given back through the pointers.
    engine::Node* addSwitch(engine::Vec2 at, int onTag, int offTag, float onLabelScale,
                            engine::MenuItemSprite*& on, engine::MenuItemSprite*& off);
};
