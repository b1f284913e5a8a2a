/*
 * Turns a node-space rectangle into four transformed vertices and hands them to the render queue;
 * the untextured form goes through the textured one with a null texture.
 */
#include "engine/scene/QuadBuilder.h"

namespace engine {

void addTexturedQuad(RenderQueue& queue, const AffineTransform& m, const Rect& r, Texture2D* texture,
                     const UvRect& uv, Color4B color, BlendMode blend) {
    if (color.a == 0) return;
    const float x0 = r.getMinX(), x1 = r.getMaxX(), y0 = r.getMinY(), y1 = r.getMaxY();
    // Inline the transform: this runs for every sprite of every drawn frame.
    auto vert = [&](float x, float y, float u, float v) {
        return Vertex{m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty, color, u, v};
    };
    // The bottom corners take v1 because v grows downward, and quadIndices() relies on this corner
    // order to split the quad into two triangles.
    const Vertex quad[4] = {vert(x0, y0, uv.u0, uv.v1), vert(x1, y0, uv.u1, uv.v1),
                            vert(x0, y1, uv.u0, uv.v0), vert(x1, y1, uv.u1, uv.v0)};
    queue.addQuad(texture, blend, quad);
}

void addColoredQuad(RenderQueue& queue, const AffineTransform& m, const Rect& r, Color4B color) {
    addTexturedQuad(queue, m, r, nullptr, UvRect{}, color);
}

} // namespace engine
