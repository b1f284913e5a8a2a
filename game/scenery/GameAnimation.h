#pragma once
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Scene.h"

#include <functional>

/// The picture story of the very first launch: four panels fly in one after another and stay; once the
/// last has settled, a touch fades to the title.
class GameAnimation : public engine::Layer {
public:
    static engine::Ptr<engine::Scene> createScene();
    static engine::Ptr<GameAnimation> create();

    bool init() override;

    /// Seconds a panel takes to fly to its place, and how long it rests before the next one starts.
    static constexpr float kFlyIn = 0.5f;
    static constexpr float kRest = 1.5f;
    /// Length of the fade to the title, through white.
    static constexpr float kFadeToTitle = 0.4f;
    /// Tag of the tapping hand shown once the story accepts a touch.
    static constexpr int kTagTapCue = 5;

    /// Set once the last panel has settled; the next touch leaves for the title and clears it.
    bool storyFinished = false;

    /// Panels 1 to 4; each one's sequence starts the next.
    void initData();
    void initPictureTwo();
    void initPictureThree();
    void initPictureFour();
    void callBackMianMenu();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    /// The panels stand at z-order 0, in front of the backdrop.
    static constexpr int kZBackdrop = -1;

private:
    void addBackdrop();
    void showPanel(int index, std::function<void()> next);

    engine::Ptr<engine::EventListenerTouchOneByOne> touchListener_;
};
