#include "play/MonsterIdle.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace monster_idle {

namespace {
constexpr float kBreathSeconds = 0.9f; ///< in, and the same out
constexpr float kBreathWide = 1.03f, kBreathTall = 0.97f;
constexpr float kSquashWide = 1.14f, kSquashTall = 0.86f;
constexpr float kReboundWide = 0.95f, kReboundTall = 1.05f;
void runBreath(Node* body, float restScale) {
    auto breath = RepeatForever::create(
        Sequence::create(ScaleTo::create(kBreathSeconds, restScale * kBreathWide, restScale * kBreathTall),
                         ScaleTo::create(kBreathSeconds, restScale, restScale)));
    breath->setTag(kTagBreathe);
    body->runAction(breath);
}

} // namespace

void breathe(Node* body, float restScale) {
    // A squash under way breathes on by itself when it ends.
    if (!body || body->getActionByTag(kTagBreathe) || body->getActionByTag(kTagSquash)) return;
    runBreath(body, restScale);
}

void squashOnLanding(Node* body, float restScale, float delay) {
    if (!body) return;
    body->stopActionByTag(kTagBreathe);
    body->stopActionByTag(kTagSquash);
    body->setScale(restScale);
    auto squash = Sequence::create(DelayTime::create(delay),
                                   ScaleTo::create(0.06f, restScale * kSquashWide, restScale * kSquashTall),
                                   ScaleTo::create(0.1f, restScale * kReboundWide, restScale * kReboundTall),
                                   ScaleTo::create(0.08f, restScale, restScale),
                                   CallFunc::create([body, restScale] { runBreath(body, restScale); }));
    squash->setTag(kTagSquash);
    body->runAction(squash);
}

} // namespace monster_idle
