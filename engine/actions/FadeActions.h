#pragma once
#include "engine/actions/Action.h"

#include <cstdint>

namespace engine {

/// Changes the target's own opacity to a value, from its opacity when the action starts.
class FadeTo : public ActionInterval {
public:
    /// A fade of `duration` seconds to `opacity` (0..255).
    static Ptr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    uint8_t start_ = 255, end_ = 255;
};

/// Fades the target to fully opaque.
class FadeIn : public FadeTo {
public:
    /// A fade of `duration` seconds to opacity 255.
    static Ptr<FadeIn> create(float duration);

private:
    FadeIn() = default;
};

/// Fades the target to fully transparent.
class FadeOut : public FadeTo {
public:
    /// A fade of `duration` seconds to opacity 0.
    static Ptr<FadeOut> create(float duration);

private:
    FadeOut() = default;
};

} // namespace engine
