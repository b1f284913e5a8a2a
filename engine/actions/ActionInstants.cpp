#include "engine/actions/ActionInstants.h"

#include "engine/scene/Node.h"

namespace engine {

Ptr<CallFunc> CallFunc::create(std::function<void()> func) {
    auto a = Ptr<CallFunc>::adopt(new CallFunc());
    a->func_ = std::move(func);
    return a;
}

void CallFunc::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    called_ = false;
}

void CallFunc::update(float) {
    if (called_ || !target_) return;
    called_ = true;
    // The callback may remove the node and stop this action (which clears target_); the node must outlive
    // the call, and this object is kept alive by whoever is stepping it.
    auto keep = Ptr<Node>::share(target_);
    if (func_) func_();
}

Ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    auto a = Ptr<RemoveSelf>::adopt(new RemoveSelf());
    a->cleanup_ = cleanup;
    return a;
}

void RemoveSelf::update(float) {
    if (!target_) return;
    // Clean-up stops this very action and clears target_; work on a kept copy.
    auto keep = Ptr<Node>::share(target_);
    keep->removeFromParentAndCleanup(cleanup_);
}

Ptr<Hide> Hide::create() {
    return Ptr<Hide>::adopt(new Hide());
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Ptr<Show> Show::create() {
    return Ptr<Show>::adopt(new Show());
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

} // namespace engine
