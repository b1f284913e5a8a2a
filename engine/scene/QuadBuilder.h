#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/RenderQueue.h"

namespace engine {

class Texture2D;

/// A texture rectangle in normalised coordinates (v grows downward in the texture's rows).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

/// Emits one textured quad covering `local` (in node space), with the UVs for its bottom edge at v1 and
/// its top edge at v0, tinted and faded by `color`.
void addTexturedQuad(RenderQueue& queue, const AffineTransform& nodeToWorld, const Rect& local,
                     Texture2D* texture, const UvRect& uv, Color4B color, BlendMode blend = BlendMode::Alpha);
/// Emits one untextured quad.
void addColoredQuad(RenderQueue& queue, const AffineTransform& nodeToWorld, const Rect& local, Color4B color);

} // namespace engine
