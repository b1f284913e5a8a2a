/*
 * Builds nodes that fill the visible area: a scene root, a bare layer, and a layer that draws
 * itself as one coloured rectangle. The size is read from the director during initialisation, and
 * nothing here follows a later change of it.
 */
#include "engine/scene/Scene.h"

#include "engine/runtime/Director.h"
#include "engine/scene/QuadBuilder.h"

namespace engine {

namespace {
void fillVisibleArea(Node* n) {
    n->setIgnoreAnchorPointForPosition(true);
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setContentSize(Director::getInstance()->getVisibleSize());
}
} // namespace

Ptr<Scene> Scene::create() {
    return makeInit<Scene>();
}

bool Scene::init() {
    fillVisibleArea(this);
    return true;
}

Ptr<Layer> Layer::create() {
    return makeInit<Layer>();
}

bool Layer::init() {
    fillVisibleArea(this);
    return true;
}

Ptr<LayerColor> LayerColor::create(const Color4B& color) {
    // Calls initWithColor directly because the plain init() would give a transparent black layer.
    auto l = Ptr<LayerColor>::adopt(new LayerColor());
    return l->initWithColor(color) ? l : nullptr;
}

Ptr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    auto l = Ptr<LayerColor>::adopt(new LayerColor());
    return l->initWithColor(color, width, height) ? l : nullptr;
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = Director::getInstance()->getVisibleSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Layer::init() sizes the layer to the visible area, so it has to run before the requested
    // size is set. The colour's alpha becomes the node's opacity, which is why draw() takes its
    // alpha from displayedOpacity.
    Layer::init();
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    const Size& s = getContentSize();
    addColoredQuad(queue, nodeToWorld, Rect(0, 0, s.width, s.height), Color4B(getColor(), displayedOpacity));
}

} // namespace engine
