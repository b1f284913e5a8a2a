#include "engine/runtime/Director.h"

#include "engine/runtime/TransitionFade.h"
#include "engine/scene/QuadBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
Director* gInstance = nullptr;

std::string languageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        const char* v = std::getenv(var);
        if (!v || !*v || std::string(v) == "C" || std::string(v) == "POSIX") continue;
        std::string code;
        for (const char* p = v; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p)
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        if (!code.empty()) return code;
    }
    return "en";
}
} // namespace

Director* Director::getInstance() {
    if (!gInstance) gInstance = new Director();
    return gInstance;
}

Director* Director::peekInstance() {
    return gInstance;
}

void Director::resetInstance() {
    if (!gInstance) return;
    delete gInstance;
    gInstance = nullptr;
}

Director::Director() : languageCode_(languageFromEnvironment()) {}

Director::~Director() {
    // Scenes go first: their nodes unregister from the services below while those still exist.
    fade_.reset();
    pendingScene_ = nullptr;
    while (!stack_.empty()) {
        Ptr<Scene> s = stack_.back();
        stack_.pop_back();
        if (s->isRunning()) s->onExit();
        s->cleanup();
    }
    SpriteFrameCache::getInstance()->removeAll();
    TextureCache::getInstance()->removeAllTextures();
    actionManager_.removeAll();
    scheduler_.unscheduleEverything();
    dispatcher_.removeAllListeners();
}

// Display -----------------------------------------------------------------------------------------

void Director::setRenderBackend(std::unique_ptr<RenderBackend> backend) {
    // Textures belong to the backend that made them. Images still decoding were started ahead of the
    // backend (beside the window's creation) and are uploaded to this one; dropping them would decode
    // every atlas twice at start-up.
    SpriteFrameCache::getInstance()->removeLoadedFrames();
    TextureCache::getInstance()->removeUploadedTextures();
    backend_ = std::move(backend);
    ++backendGeneration_;
    chooseFrame();
}

void Director::setDesignResolutionSize(float width, float height) {
    designSize_ = Size(width, height);
    chooseFrame();
}

void Director::setFrameRatioRange(FrameRatioRange range) {
    ratioRange_ = range;
    chooseFrame();
}

void Director::chooseFrame() {
    int w = 0, h = 0;
    if (backend_) backend_->getOutputSize(w, h);
    visibleSize_ = chooseVisibleSize(w, h, designSize_, ratioRange_);
    updateViewport();
}

void Director::updateViewport() {
    outputW_ = 0;
    outputH_ = 0;
    if (backend_) backend_->getOutputSize(outputW_, outputH_);
    // Nodes are laid out for the visible size chosen with the first output; a new output shape only
    // scales and moves that same frame, so nothing built earlier is left at a stale place.
    fit_ = fitFrame(outputW_, outputH_, visibleSize_);
    pixelsPerPoint_ = fit_.pixelsPerPoint;
    visibleOrigin_ = Vec2();
}

Color3B Director::getBarColor() const {
    const Scene* s = getRunningScene();
    return s && s->getBackdropColor() ? *s->getBackdropColor() : backdrop_;
}

Vec2 Director::convertToGL(Vec2 pixel) const {
    if (!fit_.hasBars(outputW_, outputH_))
        return Vec2(pixel.x / pixelsPerPoint_ + visibleOrigin_.x,
                    (float(outputH_) - pixel.y) / pixelsPerPoint_ + visibleOrigin_.y);
    const float x = std::clamp(pixel.x, fit_.x, fit_.x + fit_.width);
    const float y = std::clamp(pixel.y, fit_.y, fit_.y + fit_.height);
    return Vec2((x - fit_.x) / pixelsPerPoint_ + visibleOrigin_.x,
                (fit_.y + fit_.height - y) / pixelsPerPoint_ + visibleOrigin_.y);
}

AffineTransform Director::getProjection() const {
    AffineTransform p;
    p.a = pixelsPerPoint_;
    p.d = -pixelsPerPoint_;
    // A phone-shaped output maps exactly as the plain fixed-height policy does.
    const float bottom = fit_.hasBars(outputW_, outputH_) ? fit_.y + fit_.height : float(outputH_);
    p.tx = fit_.x - visibleOrigin_.x * pixelsPerPoint_;
    p.ty = bottom + visibleOrigin_.y * pixelsPerPoint_;
    return p;
}

LanguageType Director::getCurrentLanguage() const {
    if (languageCode_.rfind("zh", 0) == 0) return LanguageType::Chinese;
    if (languageCode_.rfind("en", 0) == 0) return LanguageType::English;
    return LanguageType::Other;
}

// Scenes ------------------------------------------------------------------------------------------

Scene* Director::getRunningScene() const {
    if (fade_) return fade_->current();
    return stack_.empty() ? nullptr : stack_.back().get();
}

bool Director::isInTransition() const {
    return fade_ != nullptr;
}

void Director::runWithScene(Lent<Scene> scene) {
    if (!scene) return;
    if (stack_.empty() && !fade_) {
        stack_.push_back(Ptr<Scene>::share(scene));
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
        return;
    }
    replaceScene(scene);
}

void Director::replaceScene(Lent<Scene> scene) {
    if (!scene) return;
    pending_ = Pending::Replace;
    pendingScene_ = Ptr<Scene>::share(scene);
    pendingFade_ = {};
}

void Director::replaceSceneWithFade(Lent<Scene> scene, float duration, Color3B color) {
    if (!scene) return;
    pending_ = Pending::Replace;
    pendingScene_ = Ptr<Scene>::share(scene);
    pendingFade_ = {true, duration, color};
    // From the moment a button asks for the change no finger may reach either scene: a second button
    // held down and released mid-fade must not fire.
    dispatcher_.setTouchBlocked(true);
    dispatcher_.cancelAllTouches();
}

void Director::pushScene(Lent<Scene> scene) {
    if (!scene) return;
    pending_ = Pending::Push;
    pendingScene_ = Ptr<Scene>::share(scene);
    // The covered scene never sees the lifts of fingers held now: end them here, as a lift would.
    dispatcher_.cancelAllTouches();
}

void Director::stopAnimation() {
    animating_ = false;
    dispatcher_.cancelAllTouches();
}

void Director::popScene() {
    pending_ = Pending::Pop;
}

void Director::finishFade() {
    if (!fade_) return;
    std::unique_ptr<TransitionFade> f = std::move(fade_);
    f->finish(*this);
    dispatcher_.setTouchBlocked(false);
}

// By value on purpose: the scene must outlive its own exit, whoever else lets go of it meanwhile.
void Director::exitAndDestroy(Ptr<Scene> scene) { // NOLINT(performance-unnecessary-value-param)
    if (!scene) return;
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
}

void Director::applyPendingChanges() {
    if (pending_ == Pending::None) return;
    Pending what = pending_;
    Ptr<Scene> next = std::move(pendingScene_);
    PendingFade fade = pendingFade_;
    pending_ = Pending::None;
    pendingFade_ = {};
    finishFade();
    switch (what) {
    case Pending::Replace:
        // A replace ends everything that was running: scenes pushed under the top one (a run under its
        // pause screen) would otherwise stay alive, observing notifications, for the rest of the process.
        while (stack_.size() > 1) {
            exitAndDestroy(stack_.front());
            stack_.erase(stack_.begin());
        }
        if (fade.enabled && !stack_.empty()) {
            Ptr<Scene> old = stack_.back();
            stack_.pop_back();
            fade_ = std::make_unique<TransitionFade>(old, next, fade.duration, fade.color);
            dispatcher_.setTouchBlocked(true);
            return;
        }
        dispatcher_.setTouchBlocked(false);
        if (!stack_.empty()) {
            exitAndDestroy(stack_.back());
            stack_.pop_back();
        }
        stack_.push_back(next);
        next->onEnter();
        next->onEnterTransitionDidFinish();
        break;
    case Pending::Push:
        if (!stack_.empty() && stack_.back()->isRunning()) stack_.back()->onExit();
        stack_.push_back(next);
        next->onEnter();
        next->onEnterTransitionDidFinish();
        break;
    case Pending::Pop:
        if (stack_.size() <= 1) {
            // Popping the last scene ends the program, as on a phone.
            endRequested_ = true;
            break;
        }
        exitAndDestroy(stack_.back());
        stack_.pop_back();
        stack_.back()->onEnter();
        stack_.back()->onEnterTransitionDidFinish();
        break;
    case Pending::None:
        break;
    }
}

namespace {
/// Visits in drawing order, so the last match is the one drawn on top.
void findFrontMostMainButton(Node* node, Node*& found) {
    if (!node->isVisible()) return;
    if (node->isMainButton() && node->isActive()) found = node;
    for (const Ptr<Node>& child : node->getChildren())
        findFrontMostMainButton(child.get(), found);
}
} // namespace

Node* Director::findMainButton() const {
    Node* found = nullptr;
    if (fade_) return nullptr; // nothing may be pressed while the screens change
    if (Scene* s = getRunningScene()) findFrontMostMainButton(s, found);
    return found;
}

// Frame -------------------------------------------------------------------------------------------

void Director::step(float dt) {
    if (endRequested_ || !animating_) return;
    applyPendingChanges();
    if (fade_ && fade_->advance(*this, dt)) finishFade();
    const float scaled = dt * scheduler_.getTimeScale();
    actionManager_.update(scaled);
    scheduler_.update(dt);
    ++totalFrames_;
}

void Director::visitScene(RenderQueue& queue) {
    TextureCache::getInstance()->uploadWaiting();
    if (backend_) {
        int w = 0, h = 0;
        backend_->getOutputSize(w, h);
        queue.setBounds(float(w), float(h));
    }
    Scene* s = getRunningScene();
    const AffineTransform projection = getProjection();
    // Art wider than the frame stays inside it: the bars show a calm backdrop, never stretched pictures.
    const bool bars = fit_.hasBars(outputW_, outputH_);
    if (bars)
        queue.pushClip(int(std::lround(fit_.x)), int(std::lround(fit_.y)), int(std::lround(fit_.width)),
                       int(std::lround(fit_.height)));
    if (s) s->visit(queue, projection, 255);
    if (fade_) {
        Color4B overlay(fade_->color(), fade_->overlayOpacity());
        addColoredQuad(queue, projection, Rect(visibleOrigin_, visibleSize_), overlay);
    }
    if (bars) queue.popClip();
}

void Director::drawScene() {
    if (!backend_) return;
    backend_->setTarget(nullptr);
    const bool bars = fit_.hasBars(outputW_, outputH_);
    backend_->clear(bars ? Color4B(getBarColor(), 255) : Color4B(0, 0, 0, 255));
    visitScene(queue_);
    queue_.flush(*backend_);
}

void Director::drawAndPresent() {
    if (!backend_) return;
    drawScene();
    backend_->present();
}

Image Director::captureScreen() {
    if (!backend_) return {};
    drawScene();
    return backend_->readPixels();
}

} // namespace engine
