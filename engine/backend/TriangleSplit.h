#pragma once
#include "engine/backend/RenderBackend.h"

#include <vector>

namespace engine {

/// SDL's software rasteriser multiplies a textured triangle's doubled area (in half pixels) by its texel
/// coordinates in 32-bit integers: a large turned sprite from far inside an atlas overflows and shows a
/// sliver of the neighbouring frame. Splits every triangle that would overflow into smaller ones with
/// the same picture; upright rectangles, which SDL copies without the triangle path, are left whole.
/// Returns false (outputs untouched) when nothing needed splitting.
bool splitOverflowingTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                               int textureWidth, int textureHeight, std::vector<Vertex>& outVertices,
                               std::vector<int>& outIndices);

} // namespace engine
