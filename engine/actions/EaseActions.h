#pragma once
#include "engine/actions/Action.h"

namespace engine {

/// Runs an inner action over the same duration with its progress reshaped by an easing curve.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    /// Takes the inner action and its duration; false (with a log line) when it is null.
    bool initWithAction(Lent<ActionInterval> inner);
    /// The curve; t = 0 and t = 1 map to exactly 0 and 1 (checked by update, not by each curve).
    virtual float ease(float t) const = 0;

private:
    Ptr<ActionInterval> inner_;
};

/// Back easing in: pulls back below 0 first, then speeds to the end.
class EaseBackIn : public ActionEase {
public:
    /// Eases `inner`; null when it is null.
    static Ptr<EaseBackIn> create(Lent<ActionInterval> inner);

protected:
    float ease(float t) const override;

private:
    EaseBackIn() = default;
};

/// Back easing out: overshoots past 1 near the end, then settles.
class EaseBackOut : public ActionEase {
public:
    /// Eases `inner`; null when it is null.
    static Ptr<EaseBackOut> create(Lent<ActionInterval> inner);

protected:
    float ease(float t) const override;

private:
    EaseBackOut() = default;
};

/// Back easing in and out: pulls back at the start and overshoots at the end.
class EaseBackInOut : public ActionEase {
public:
    /// Eases `inner`; null when it is null.
    static Ptr<EaseBackInOut> create(Lent<ActionInterval> inner);

protected:
    float ease(float t) const override;

private:
    EaseBackInOut() = default;
};

/// Sine easing in: starts slowly.
class EaseSineIn : public ActionEase {
public:
    /// Eases `inner`; null when it is null.
    static Ptr<EaseSineIn> create(Lent<ActionInterval> inner);

protected:
    float ease(float t) const override;

private:
    EaseSineIn() = default;
};

/// Sine easing out: ends slowly.
class EaseSineOut : public ActionEase {
public:
    /// Eases `inner`; null when it is null.
    static Ptr<EaseSineOut> create(Lent<ActionInterval> inner);

protected:
    float ease(float t) const override;

private:
    EaseSineOut() = default;
};

} // namespace engine
