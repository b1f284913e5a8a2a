#pragma once
#include "engine/actions/ActionManager.h"
#include "engine/backend/RenderBackend.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/FrameFit.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/RenderQueue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class TransitionFade;

/// Language the engine reports; the game only distinguishes Chinese from the rest.
enum class LanguageType { English, Chinese, Other };

/// Runs scenes: owns the scheduler, action manager, event dispatcher and render backend, and applies
/// scene changes between steps.
class Director {
public:
    static Director* getInstance();
    /// The instance if it exists (destructors must not create one).
    static Director* peekInstance();
    /// Destroys every scene and engine service state; tests call it between cases.
    static void resetInstance();

    // Display -------------------------------------------------------------------------------------
    /// Installs the renderer; the frame size in pixels comes from it.
    void setRenderBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* getRenderBackend() const { return backend_.get(); }
    /// Changes whenever the backend is replaced, so textures know whether their handle is still valid.
    uint64_t getBackendGeneration() const { return backendGeneration_; }
    /// Design size with the fixed-height policy: visible height = design height, visible width from the
    /// output's ratio kept within the frame ratio range. The frame is chosen here and when a backend is set.
    void setDesignResolutionSize(float width, float height);
    /// Output ratios outside this range keep the nearest ratio in it, with bars around the frame.
    void setFrameRatioRange(FrameRatioRange range);
    Size getDesignResolutionSize() const { return designSize_; }
    /// Re-fits the same frame into the current output size (after a resize or a fullscreen switch).
    void updateViewport();
    /// Where the frame lies in the output, in pixels.
    const FrameFit& getFrameFit() const { return fit_; }
    /// Colour of the bars around the frame for scenes that name none of their own.
    void setBackdropColor(Color3B color) { backdrop_ = color; }
    /// The bars' colour now: the running scene's own, else the default.
    Color3B getBarColor() const;
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }
    /// Points to pixels of the output.
    float getContentScale() const { return pixelsPerPoint_; }
    /// Converts an output pixel position (y down) to world points (y up); a pixel in a bar counts as the
    /// nearest point of the frame's edge.
    Vec2 convertToGL(Vec2 pixel) const;
    /// Transform from world points to output pixels.
    AffineTransform getProjection() const;

    // Timing --------------------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    /// Stops the frame loop (the application left for the background): steps do nothing until
    /// startAnimation(). Fingers held down end as if lifted, since their lifts will never arrive.
    void stopAnimation();
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// Number of simulation steps taken so far.
    uint64_t getTotalFrames() const { return totalFrames_; }

    // Scenes --------------------------------------------------------------------------------------
    /// Runs the first scene (takes effect at once when nothing runs yet).
    void runWithScene(Lent<Scene> scene);
    /// Replaces the running scene at the start of the next step; it and every scene pushed under it are
    /// destroyed.
    void replaceScene(Lent<Scene> scene);
    /// Pauses the running scene and runs this one over it; fingers held down end (cancelAllTouches).
    void pushScene(Lent<Scene> scene);
    /// Destroys the running scene and resumes the one underneath.
    void popScene();
    /// Replaces the running scene through a fade to the colour and back, swapping at half time.
    void replaceSceneWithFade(Lent<Scene> scene, float duration, Color3B color = Color3B::WHITE);
    Scene* getRunningScene() const;
    size_t getSceneStackSize() const { return stack_.size(); }
    /// True while a fade transition runs (touches are blocked).
    bool isInTransition() const;
    /// Ends the program at the start of the next step.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    // Services ------------------------------------------------------------------------------------
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }

    /// Language from --lang, else the environment's locale.
    void setLanguageCode(const std::string& code) { languageCode_ = code; }
    const std::string& getLanguageCode() const { return languageCode_; }
    LanguageType getCurrentLanguage() const;

    // Frame ---------------------------------------------------------------------------------------
    /// One fixed step: pending scene changes, timers and updates, actions.
    void step(float dt);
    /// Visits the running scene and draws it to the backend (no present).
    void drawScene();
    /// drawScene and present.
    void drawAndPresent();
    /// The front-most shown, running main button of the running scene (a dialog's over its screen's), or
    /// null when the screen has none.
    Node* findMainButton() const;
    /// Fills the queue with the running scene's quads without submitting them.
    void visitScene(RenderQueue& queue);
    /// Draws the running scene and reads it back as an upright image.
    Image captureScreen();

private:
    Director();
    ~Director();
    void applyPendingChanges();
    void finishFade();
    void exitAndDestroy(Ptr<Scene> scene);
    /// Puts a scene on top of the stack after a transition finished with it already entered.
    friend class TransitionFade;

    std::unique_ptr<RenderBackend> backend_;
    uint64_t backendGeneration_ = 0;
    Size designSize_{680.4f, 1209.6f};
    Size visibleSize_{680.4f, 1209.6f};
    Vec2 visibleOrigin_;
    float pixelsPerPoint_ = 1;
    int outputW_ = 0, outputH_ = 0;
    FrameFit fit_;
    FrameRatioRange ratioRange_;
    Color3B backdrop_ = Color3B::BLACK;
    void chooseFrame();
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    uint64_t totalFrames_ = 0;
    bool endRequested_ = false;

    std::vector<Ptr<Scene>> stack_;
    enum class Pending { None, Replace, Push, Pop };
    Pending pending_ = Pending::None;
    Ptr<Scene> pendingScene_;
    struct PendingFade {
        bool enabled = false;
        float duration = 0;
        Color3B color;
    };
    PendingFade pendingFade_;
    std::unique_ptr<TransitionFade> fade_;

    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher dispatcher_;
    RenderQueue queue_;
    std::string languageCode_;
};

} // namespace engine
