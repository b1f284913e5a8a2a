#pragma once
#include "engine/scene/Scene.h"

namespace engine {
class MenuItemSprite;
}

/// The play-time reminder: a dark full-screen cover with a fixed notice and one button that ends the
/// application. It takes every touch that its button does not, so nothing underneath can be used.
class TimeLimitTips : public engine::LayerColor {
public:
    static constexpr int kTag = 101;
    static constexpr int kZOrder = 10000;
    static constexpr const char* kAtlas = "res/ImageRes/shopUI.plist";

    static engine::Ptr<TimeLimitTips> create();
    /// Builds the reminder and adds it over the screen (z-order kZOrder, tag kTag).
    static TimeLimitTips* showOn(engine::Node* screen);

    bool init() override;
    void draw(engine::RenderQueue& queue, const engine::AffineTransform& nodeToWorld,
              uint8_t displayedOpacity) override;

    /// The button that quits (tests press it).
    engine::MenuItemSprite* getButton() const { return button_; }

private:
    engine::MenuItemSprite* button_ = nullptr;
};
