/*
 * Triangles whose area times texture coordinate would grow too large are cut into four,
 * repeatedly, until each piece fits or the depth limit is reached. A first pass only looks for
 * such a triangle, so the usual batch costs no copying. If one is found, the original vertices are
 * copied, new ones are appended behind them, and the index list is rebuilt in the original
 * triangle order.
 */
#include "engine/backend/TriangleSplit.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// SDL keeps one bit of sub-pixel precision, so its doubled area is four times ours; half of the 32-bit
// range leaves room for its rounding and the texel it adds at the far edge.
constexpr double kSdlAreaScale = 4.0;
constexpr double kProductLimit = 1073741824.0; // 2^30
// Bounds the recursion at 4^10 = 1,048,576 pieces per triangle; pieces at this depth are emitted
// even if they still exceed the limit.
constexpr int kMaxDepth = 10;

struct Texels {
    int width, height;
};

double doubledArea(const Vertex& a, const Vertex& b, const Vertex& c) {
    return std::fabs(double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x));
}

double largestTexel(const Vertex& a, const Vertex& b, const Vertex& c, Texels t) {
    double most = 0;
    for (const Vertex* v : {&a, &b, &c})
        most = std::max({most, std::fabs(double(v->u) * t.width), std::fabs(double(v->v) * t.height)});
    return most + 1;
}

// A doubled area of 160000 with a largest texel of 2000 gives 4 * 160000 * 2001, about 1.28e9,
// which is over the limit. One split quarters the area and brings it to about 3.2e8.
bool overflows(const Vertex& a, const Vertex& b, const Vertex& c, Texels t) {
    return kSdlAreaScale * doubledArea(a, b, c) * largestTexel(a, b, c, t) >= kProductLimit;
}

// Two distinct x and two distinct y among the corners: half of an upright rectangle.
bool upright(const Vertex& a, const Vertex& b, const Vertex& c) {
    auto distinct = [](float p, float q, float r) { return 1 + (q != p) + (r != p && r != q); };
    return distinct(a.x, b.x, c.x) == 2 && distinct(a.y, b.y, c.y) == 2;
}

uint8_t halfway(uint8_t p, uint8_t q) {
    return static_cast<uint8_t>((unsigned(p) + q + 1) / 2);
}

// Swapping a and b gives the same result, colour rounding included, so two triangles that walk a
// shared edge in opposite directions get the same midpoint.
Vertex midpoint(const Vertex& a, const Vertex& b) {
    const Color4B c(halfway(a.color.r, b.color.r), halfway(a.color.g, b.color.g),
                    halfway(a.color.b, b.color.b), halfway(a.color.a, b.color.a));
    return Vertex{0.5f * (a.x + b.x), 0.5f * (a.y + b.y), c, 0.5f * (a.u + b.u), 0.5f * (a.v + b.v)};
}

void emit(const Vertex& a, const Vertex& b, const Vertex& c, Texels t, int depth, std::vector<Vertex>& out,
          std::vector<int>& idx) {
    if (depth >= kMaxDepth || !overflows(a, b, c, t)) {
        const int base = static_cast<int>(out.size());
        out.insert(out.end(), {a, b, c});
        idx.insert(idx.end(), {base, base + 1, base + 2});
        return;
    }
    // Halving every edge keeps the pieces' shared edges identical, so neighbours still meet exactly.
    const Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    // The four pieces keep the parent's winding, and each has a quarter of its area.
    emit(a, ab, ca, t, depth + 1, out, idx);
    emit(ab, b, bc, t, depth + 1, out, idx);
    emit(ca, bc, c, t, depth + 1, out, idx);
    emit(ab, bc, ca, t, depth + 1, out, idx);
}

} // namespace

bool splitOverflowingTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                               int textureWidth, int textureHeight, std::vector<Vertex>& outVertices,
                               std::vector<int>& outIndices) {
    const Texels t{textureWidth, textureHeight};
    auto valid = [vertexCount](int i) { return i >= 0 && i < vertexCount; };
    auto needsSplit = [&](int k) {
        const int i = indices[k], j = indices[k + 1], l = indices[k + 2];
        // Checked before any vertex is read; a triangle with a bad index is passed on unchanged.
        if (!valid(i) || !valid(j) || !valid(l)) return false;
        const Vertex &a = vertices[i], &b = vertices[j], &c = vertices[l];
        return !upright(a, b, c) && overflows(a, b, c, t);
    };
    bool any = false;
    for (int k = 0; k + 2 < indexCount && !any; k += 3)
        any = needsSplit(k);
    if (!any) return false;
    // Originals keep their positions, so unsplit triangles can reuse their indices. The inputs
    // must not point into the output vectors, because they are still read while those are
    // refilled.
    outVertices.assign(vertices, vertices + vertexCount);
    outIndices.clear();
    for (int k = 0; k + 2 < indexCount; k += 3) {
        if (!needsSplit(k)) {
            outIndices.insert(outIndices.end(), {indices[k], indices[k + 1], indices[k + 2]});
            continue;
        }
        emit(vertices[indices[k]], vertices[indices[k + 1]], vertices[indices[k + 2]], t, 0, outVertices,
             outIndices);
    }
    return true;
}

} // namespace engine
