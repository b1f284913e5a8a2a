/*
 * Gives a monster's body its idle movement through endless and one-off actions. Breath and squash
 * both set the body's scale, so their action tags serve as the shared state: breathing does not
 * start while either runs, and a squash stops both before it begins and starts the breath again at
 * its end. Blinking works apart from them, on an overlay child that runs its own rhythm.
 */
#include "play/MonsterIdle.h"

#include "play/FrameOverlay.h"

#include "core/ColorIndex.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <string>

using namespace engine;

namespace monster_idle {

namespace {
// In each pair below width times height stays close to 1 (1.14 by 0.86 is about 0.98), so the body
// seems to change shape and not size.
constexpr float kBreathSeconds = 0.9f; ///< in, and the same out
constexpr float kBreathWide = 1.03f, kBreathTall = 0.97f;
constexpr float kSquashWide = 1.14f, kSquashTall = 0.86f;
constexpr float kReboundWide = 0.95f, kReboundTall = 1.05f;
// Has no guard of its own, so callers must make sure no breath is running. The targets are
// absolute and each round ends at restScale, so the size does not drift.
void runBreath(Node* body, float restScale) {
    auto breath = RepeatForever::create(
        Sequence::create(ScaleTo::create(kBreathSeconds, restScale * kBreathWide, restScale * kBreathTall),
                         ScaleTo::create(kBreathSeconds, restScale, restScale)));
    breath->setTag(kTagBreathe);
    body->runAction(breath);
}

constexpr float kLidsSeconds = 0.12f;
constexpr int kWalkFrames = 8;

} // namespace

void blink(Sprite* body, int colour, float phase) {
    const std::string letter = colorLetter(colour);
    if (!body || letter.empty() || body->getChildByTag(kTagLids)) return;
    auto lids = FrameOverlay::create(letter + "_renwu_", letter + "_renwu_blink_", kWalkFrames);
    if (!lids) return;
    lids->setTag(kTagLids);
    body->addChild(lids, 1);
    FrameOverlay* l = lids.get();
    // Each call makes a new action, so the three blinks share none. The plain pointer is enough
    // because the overlay itself runs these actions.
    auto shut = [l] { return CallFunc::create([l] { l->followEveryFrame(); }); };
    auto open = [l] { return CallFunc::create([l] { l->stop(); }); };
    auto closed = [] { return DelayTime::create(kLidsSeconds); };
    // Two single blinks and a double one in a 9.6 s round, so it never looks mechanical.
    auto round = Sequence::create(DelayTime::create(2.9f), shut(), closed(), open(), DelayTime::create(3.7f),
                                  shut(), closed(), open(), DelayTime::create(0.22f), shut(), closed(),
                                  open(), DelayTime::create(2.42f));
    auto rhythm = RepeatForever::create(round);
    rhythm->setTag(kTagLids);
    // The phase is waited out once, before the loop; after that the lids shut 2.9, 6.72 and 7.06 s
    // into each round.
    auto start =
        Sequence::create(DelayTime::create(phase), CallFunc::create([l, rhythm] { l->runAction(rhythm); }));
    lids->runAction(start);
}

void breathe(Node* body, float restScale) {
    // A squash under way breathes on by itself when it ends.
    if (!body || body->getActionByTag(kTagBreathe) || body->getActionByTag(kTagSquash)) return;
    runBreath(body, restScale);
}

void liven(Sprite* monster, int colour, float restScale, float phase) {
    breathe(monster, restScale);
    blink(monster, colour, phase);
}

// Leaves a squash alone, and one under way starts the breath again when it ends.
void holdBreath(Node* body) {
    if (body) body->stopActionByTag(kTagBreathe);
}

void squashOnLanding(Node* body, float restScale, float delay) {
    if (!body) return;
    body->stopActionByTag(kTagBreathe);
    body->stopActionByTag(kTagSquash);
    // The body waits out the delay at rest size, even if a breath or an earlier squash was cut off
    // halfway.
    body->setScale(restScale);
    // Takes 0.24 s after the delay; at restScale 0.5 the body goes to 0.57 by 0.43, then 0.475 by
    // 0.525, then back to 0.5. The last step calls runBreath because breathe turns away while a
    // squash is on the body.
    auto squash = Sequence::create(DelayTime::create(delay),
                                   ScaleTo::create(0.06f, restScale * kSquashWide, restScale * kSquashTall),
                                   ScaleTo::create(0.1f, restScale * kReboundWide, restScale * kReboundTall),
                                   ScaleTo::create(0.08f, restScale, restScale),
                                   CallFunc::create([body, restScale] { runBreath(body, restScale); }));
    squash->setTag(kTagSquash);
    body->runAction(squash);
}

} // namespace monster_idle
