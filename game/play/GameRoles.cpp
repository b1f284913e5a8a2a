/*
 * Builds monsters and their holders from cached frames and gives them their looping looks and the
 * side swap. Every action carries a tag, and that tag is also the guard: a look or swap already
 * running makes a new request return early. The colour tag must be set before immortalAction,
 * which reads it to choose the sign.
 */
#include "play/GameRoles.h"

#include "core/ColorIndex.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/FrameOverlay.h"

using namespace engine;

namespace {

constexpr int kHolderKind = 10;
constexpr int kFrames = 8;
constexpr float kFrameDelay = 0.1f;

std::string numbered(const std::string& prefix, int n, const char* suffix) {
    // At least two digits, as the frames are named; no fixed buffer for a wide number to outgrow.
    std::string digits = std::to_string(n);
    // For example, 3 becomes "03", while 12 stays as it is.
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return prefix + digits + suffix;
}

Ptr<Action> loopFrames(const std::vector<std::string>& names, float delay, int tag) {
    std::vector<Ptr<SpriteFrame>> frames;
    for (const auto& name : names) {
        SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!f) logOnce("missing frame " + name);
        frames.push_back(Ptr<SpriteFrame>::share(f));
    }
    auto forever = RepeatForever::create(Animate::create(Animation::create(frames, delay)));
    // The tag sits on the outer endless action, the one handed to runAction, so getActionByTag
    // finds it there.
    forever->setTag(tag);
    return forever;
}

} // namespace

Ptr<GameRoles> GameRoles::create(int kind) {
    auto r = Ptr<GameRoles>::adopt(new GameRoles());
    if (!r->initWithKind(kind)) return nullptr;
    return r;
}

bool GameRoles::initWithKind(int kind) {
    std::string frameName;
    // The holder borrows this frame for its content size, which the scene uses to place the body
    // inside it.
    if (kind == kHolderKind)
        frameName = "bb.png";
    else if (isColorIndex(kind))
        frameName = colorLetter(kind) + "_renwu_00.png";
    else
        return false;
    if (!Sprite::init()) return false;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("GameRoles: missing frame " + frameName);
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void GameRoles::allAction(int colour) {
    if (getActionByTag(kTagWalk) || !isColorIndex(colour)) return;
    std::vector<std::string> names;
    for (int i = 0; i < kFrames; ++i)
        names.push_back(numbered(colorLetter(colour) + "_renwu_", i, ".png"));
    runAction(loopFrames(names, kFrameDelay, kTagWalk));
}

void GameRoles::immortalAction() {
    if (getActionByTag(kTagImmortal)) return;
    std::vector<std::string> names;
    // One digit after the 0 is enough while kFrames stays below 11. These must remain the names
    // FrameOverlay builds from "wudi_", or the sign would find no frame to follow.
    for (int i = 0; i < kFrames; ++i)
        names.push_back("wudi_0" + std::to_string(i) + ".png");
    runAction(loopFrames(names, kFrameDelay, kTagImmortal));
    // Both monsters glow alike then; the colour's sign stays on each, and blinks with it.
    if (getChildByTag(kTagInvincibleMark) || !isColorIndex(myTag)) return;
    // A node whose tag was never set has 0, which is no colour, and so gets the look without a
    // sign.
    auto mark = FrameOverlay::create("wudi_", colorLetter(myTag) + "_wudi_mark_", kFrames);
    if (!mark) return;
    mark->setTag(kTagInvincibleMark);
    addChild(mark, 1);
    // Must come after addChild, because following reads the parent.
    mark->followEveryFrame();
}

void GameRoles::changePositionActionA(int side, const Vec2& target) {
    // A swap asked for during the 0.05 seconds of another is dropped, not queued.
    if (getActionByTag(kTagChangeSide)) return;
    auto finish = CallFunc::create([this, side] {
        if (side == 2)
            setMyScale();
        else
            setMyScale1();
    });
    // The mirroring waits for the move to end, so the holder flips at its target and not on the
    // way.
    auto seq = Sequence::create(MoveTo::create(kChangeSideSeconds, target), finish);
    seq->setTag(kTagChangeSide);
    runAction(seq);
}

void GameRoles::setMyScale() {
    // A negative x scale mirrors the children too, so body and base turn with the holder.
    setScale(-1, 1);
}

void GameRoles::setMyScale1() {
    setScale(1, 1);
}
