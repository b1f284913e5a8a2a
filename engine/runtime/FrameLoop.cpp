/*
 * Turns platform events into touches, keys and lifecycle calls, and elapsed time into fixed
 * simulation steps. The driver of the run calls dispatch with the events gathered and stepTo with
 * the present time; both act on the shared Director. Lifecycle drops repeated reports, so the
 * application sees background and foreground strictly in turn.
 */
#include "engine/runtime/FrameLoop.h"

#include "engine/backend/Platform.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MainLoop.h"
#include "engine/scene/Node.h"
#include "engine/services/UserDefault.h"

namespace engine {

namespace {
// Maps fractions of the visible area to world points: with origin (0, 0) and size 720x1280, (0.5,
// 0.25) becomes (360, 320).
Vec2 framePoint(float fx, float fy) {
    Director* d = Director::getInstance();
    const Vec2 o = d->getVisibleOrigin();
    const Size s = d->getVisibleSize();
    return Vec2(o.x + fx * s.width, o.y + fy * s.height);
}
} // namespace

void Lifecycle::background() {
    if (inBackground_) return;
    inBackground_ = true;
    // The application goes first, so that whatever it stores on leaving is part of the checkpoint
    // below.
    app_.applicationDidEnterBackground();
    // A phone may end a background app without a word: the main file alone must hold the progress.
    if (UserDefault* store = UserDefault::peekInstance()) store->checkpoint();
}

void Lifecycle::foreground() {
    if (!inBackground_) return;
    inBackground_ = false;
    app_.applicationWillEnterForeground();
}

// The hooks and the application are held by reference and must outlive the loop.
FrameLoop::FrameLoop(Application& app, const RunHooks& hooks, double now)
    : hooks_(hooks), lifecycle_(app), last_(now) {}

bool FrameLoop::dispatch(const std::vector<PlatformEvent>& events) {
    Director* d = Director::getInstance();
    EventDispatcher& input = d->getEventDispatcher();
    bool keepRunning = true;
    for (const PlatformEvent& e : events) {
        switch (e.type) {
        case PlatformEvent::Type::Quit:
            // No early return: the events behind a quit in the same batch are still delivered.
            keepRunning = false;
            break;
        case PlatformEvent::Type::PointerDown:
            input.touchBegan(e.pointerId, d->convertToGL({e.x, e.y}));
            break;
        case PlatformEvent::Type::PointerMove:
            input.touchMoved(e.pointerId, d->convertToGL({e.x, e.y}));
            break;
        case PlatformEvent::Type::PointerUp:
            input.touchEnded(e.pointerId, d->convertToGL({e.x, e.y}));
            break;
        case PlatformEvent::Type::KeyReleased:
            input.keyReleased(e.key);
            break;
        case PlatformEvent::Type::Background:
            lifecycle_.background();
            break;
        case PlatformEvent::Type::Foreground:
            lifecycle_.foreground();
            break;
        case PlatformEvent::Type::Resized:
            d->updateViewport();
            break;
        case PlatformEvent::Type::FrameFingerDown:
            input.touchBegan(e.pointerId, framePoint(e.x, e.y));
            break;
        case PlatformEvent::Type::FrameFingerUp:
            // The finger lifts where it was last seen. For an untracked finger the location is
            // meaningless, but touchEnded then does nothing.
            input.touchEnded(e.pointerId, input.lastTouchLocation(e.pointerId));
            break;
        case PlatformEvent::Type::MainButtonDown:
            // The button press becomes a touch at the button's centre, under a finger id of its
            // own.
            if (Node* button = d->findMainButton())
                input.touchBegan(kMainButtonFinger,
                                 button->convertToWorldSpace(Vec2(0.5f * button->getContentSize().width,
                                                                  0.5f * button->getContentSize().height)));
            break;
        case PlatformEvent::Type::MainButtonUp:
            input.touchEnded(kMainButtonFinger, input.lastTouchLocation(kMainButtonFinger));
            break;
        }
    }
    return keepRunning;
}

int FrameLoop::stepTo(double now) {
    Director* d = Director::getInstance();
    // 40 ms since the last call gives two steps and leaves about 6.7 ms in the clock for the next
    // one; a whole second gives 8 steps and the rest is dropped.
    const int due = clock_.advance(now - last_);
    last_ = now;
    for (int i = 0; i < due; ++i) {
        d->step(static_cast<float>(kStep));
        ++steps_;
        if (hooks_.afterStep) hooks_.afterStep(steps_);
    }
    return due;
}

} // namespace engine
