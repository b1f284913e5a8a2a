/*
 * Pairs up two numbered frame sequences once, then finds the parent's current frame in the first
 * list and shows the partner from the second. Matching compares frame pointers, so it depends on
 * the parent using the same cached frames. The overlay must be a child of that sprite before
 * following starts, since each match asks for the parent anew.
 */
#include "play/FrameOverlay.h"

#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

const char* const kFollowKey = "followFrames";

std::string numbered(const std::string& prefix, int n) {
    std::string digits = std::to_string(n);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return prefix + digits + ".png";
}

} // namespace

Ptr<FrameOverlay> FrameOverlay::create(const std::string& parentPrefix, const std::string& overlayPrefix,
                                       int frames) {
    auto overlay = Ptr<FrameOverlay>::adopt(new FrameOverlay());
    if (!overlay->init()) return nullptr;
    auto* cache = SpriteFrameCache::getInstance();
    for (int i = 0; i < frames; ++i) {
        SpriteFrame* shown = cache->getSpriteFrameByName(numbered(parentPrefix, i));
        SpriteFrame* over = cache->getSpriteFrameByName(numbered(overlayPrefix, i));
        // Skipping the whole pair keeps both lists the same length, so one index serves both.
        if (!shown || !over) continue;
        overlay->parentFrames_.push_back(Ptr<SpriteFrame>::share(shown));
        overlay->overlayFrames_.push_back(Ptr<SpriteFrame>::share(over));
    }
    overlay->setVisible(false);
    return overlay;
}

bool FrameOverlay::follow() {
    const auto* parent = dynamic_cast<const Sprite*>(getParent());
    // A parent that is missing or no sprite skips the loop and ends in hiding.
    for (size_t i = 0; parent && i < parentFrames_.size(); ++i) {
        if (parent->getSpriteFrame() != parentFrames_[i].get()) continue;
        setSpriteFrame(overlayFrames_[i].get());
        // Overlay frames are cut centred on the parent's picture, so centre on centre lines them up.
        const Size s = parent->getContentSize();
        setPosition(Vec2(0.5f * s.width, 0.5f * s.height));
        setFlippedX(parent->isFlippedX());
        setFlippedY(parent->isFlippedY());
        setVisible(true);
        return true;
    }
    setVisible(false);
    return false;
}

void FrameOverlay::followEveryFrame() {
    // Matched at once, so the first picture need not wait for the timer.
    follow();
    schedule([this](float) { follow(); }, 0.0f, kFollowKey);
}

void FrameOverlay::stop() {
    unschedule(kFollowKey);
    setVisible(false);
}
