#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

#include <cstdint>

namespace engine {

class Director;

/// A scene change through a colour: the old scene fades out under the colour, the scenes swap at half
/// time (the old one is destroyed), and the new one fades in.
class TransitionFade {
public:
    TransitionFade(Ptr<Scene> from, Ptr<Scene> to, float duration, Color3B color);
    /// Advances; true once the whole duration has passed.
    bool advance(Director& director, float dt);
    /// Completes the change at once (swapping if it had not yet) and hands the new scene to the director.
    void finish(Director& director);
    /// The scene being shown now.
    Scene* current() const { return swapped_ ? to_.get() : from_.get(); }
    Color3B color() const { return color_; }
    /// Opacity of the colour overlay: rising to 255 at half time, then falling.
    uint8_t overlayOpacity() const;

private:
    void swap(Director& director);

    Ptr<Scene> from_, to_;
    float duration_;
    Color3B color_;
    double elapsed_ = 0;
    bool swapped_ = false;
};

} // namespace engine
