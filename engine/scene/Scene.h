#pragma once
#include "engine/scene/Node.h"

#include <optional>

namespace engine {

/// The root of what the director runs; sized to the visible area.
class Scene : public Node {
public:
    static Ptr<Scene> create();
    bool init() override;
    /// The colour of the bars around the frame while this scene runs (its sky); unset uses the default.
    void setBackdropColor(Color3B color) { backdrop_ = color; }
    const std::optional<Color3B>& getBackdropColor() const { return backdrop_; }

private:
    std::optional<Color3B> backdrop_;
};

/// A full-screen container for a screen's contents; sized to the visible area.
class Layer : public Node {
public:
    static Ptr<Layer> create();
    bool init() override;
};

/// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static Ptr<LayerColor> create(const Color4B& color);
    static Ptr<LayerColor> create(const Color4B& color, float width, float height);
    bool init() override { return initWithColor(Color4B(0, 0, 0, 0)); }
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;
};

} // namespace engine
