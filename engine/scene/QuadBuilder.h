#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/RenderQueue.h"

#include <cstdint>
#include <utility>

namespace engine {

class Texture2D;

/// A texture rectangle in normalised coordinates (v grows downward in the texture's rows).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

/// Which of a picture's axes are mirrored.
enum FlipBits : uint8_t { kFlipX = 1, kFlipY = 2 };

/// Texture coordinates of a picture mirrored as `flips` (FlipBits) says.
constexpr UvRect flipped(UvRect uv, unsigned flips) {
    if (flips & kFlipX) std::swap(uv.u0, uv.u1);
    if (flips & kFlipY) std::swap(uv.v0, uv.v1);
    return uv;
}

/// Emits one quad at corners in world space (see RenderQueue::addQuad for their order), with the UVs for
/// its bottom edge at v1 and its top edge at v0, tinted and faded by `color`.
[[gnu::always_inline]] inline void addQuadAt(RenderQueue& queue, const QuadCorners& at, Texture2D* texture,
                                             const UvRect& uv, Color4B color, BlendMode blend) {
    // Inline, tested for culling while the corners are in registers and then written in place: this
    // runs for every sprite of every drawn frame.
    if (queue.drops(at)) return;
    Vertex* q = queue.appendQuad(texture, blend);
    // Read here, after the test and the append, and not before: kept live across both they were spilled
    // to the stack. Copied, they are read once, not again after each vertex store (which may alias them).
    const UvRect u = uv;
    q[0] = {at.x[0], at.y[0], color, u.u0, u.v1};
    q[1] = {at.x[1], at.y[1], color, u.u1, u.v1};
    q[2] = {at.x[2], at.y[2], color, u.u0, u.v0};
    q[3] = {at.x[3], at.y[3], color, u.u1, u.v0};
}

/// Emits one textured quad covering `local` (in node space), with the UVs for its bottom edge at v1 and
/// its top edge at v0, tinted and faded by `color`.
inline void addTexturedQuad(RenderQueue& queue, const AffineTransform& m, const Rect& local,
                            Texture2D* texture, const UvRect& uv, Color4B color,
                            BlendMode blend = BlendMode::Alpha) {
    if (color.a == 0) return;
    const float x0 = local.getMinX(), x1 = local.getMaxX(), y0 = local.getMinY(), y1 = local.getMaxY();
    QuadCorners at;
    if (x0 == 0 && y0 == 0) {
        // A node's own rectangle starts at its origin: the terms of the zero coordinates vanish, which
        // gives the same sums as below (up to the sign of a zero).
        at = m.cornerOffsets(x1, y1).at(Vec2(m.tx, m.ty));
    } else {
        at = {{m.a * x0 + m.c * y0 + m.tx, m.a * x1 + m.c * y0 + m.tx, m.a * x0 + m.c * y1 + m.tx,
               m.a * x1 + m.c * y1 + m.tx},
              {m.b * x0 + m.d * y0 + m.ty, m.b * x1 + m.d * y0 + m.ty, m.b * x0 + m.d * y1 + m.ty,
               m.b * x1 + m.d * y1 + m.ty}};
    }
    addQuadAt(queue, at, texture, uv, color, blend);
}

/// Emits one untextured quad.
inline void addColoredQuad(RenderQueue& queue, const AffineTransform& m, const Rect& local, Color4B color) {
    addTexturedQuad(queue, m, local, nullptr, UvRect{}, color);
}

} // namespace engine
