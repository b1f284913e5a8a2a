#pragma once
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

/// A point or vector in points.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

/// A width and height in points.
struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

/// An axis-aligned rectangle with its origin at the bottom-left corner.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    /// True when the point lies inside or on the border.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    /// True when the rectangles overlap or touch.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

/// An 8-bit RGB colour.
struct Color3B {
    unsigned char r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(unsigned char r_, unsigned char g_, unsigned char b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B&) const = default;
    static const Color3B WHITE, BLACK;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};

/// An 8-bit RGBA colour.
struct Color4B {
    unsigned char r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(unsigned char r_, unsigned char g_, unsigned char b_, unsigned char a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, unsigned char a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
};

/// A colour and an alpha of its own kept beside it, as a node keeps its colour and opacity.
struct Tint {
    Color3B color;
    uint8_t alpha = 255;
    /// The colour with another alpha; as one word, since every drawn sprite makes one.
    Color4B withAlpha(uint8_t a) const {
        constexpr int kAlphaShift = std::endian::native == std::endian::little ? 24 : 0;
        uint32_t word = 0;
        std::memcpy(&word, this, sizeof word);
        word = (word & ~(uint32_t(0xff) << kAlphaShift)) | uint32_t(a) << kAlphaShift;
        // Copied rather than bit_cast: the browser build's standard library has no bit_cast.
        Color4B out;
        std::memcpy(static_cast<void*>(&out), &word, sizeof out);
        return out;
    }
};
static_assert(sizeof(Tint) == 4 && sizeof(Color4B) == 4, "a tint is one word, as a colour with alpha is");

/// A quad's four corners, in the order bottom-left, bottom-right, top-left, top-right.
struct QuadCorners {
    float x[4], y[4];
};

/// Where a rectangle from (0, 0) to (x1, y1) has its bottom-right, top-left and top-right corners under a
/// transform, relative to where its origin went: what a transform's translation does not change.
struct CornerOffsets {
    float rightX = 0, rightY = 0, upX = 0, upY = 0, farX = 0, farY = 0;
    /// The corners when the origin lies at `origin`.
    constexpr QuadCorners at(Vec2 origin) const {
        return {{origin.x, rightX + origin.x, upX + origin.x, farX + origin.x},
                {origin.y, rightY + origin.y, upY + origin.y, farY + origin.y}};
    }
};

/// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr AffineTransform identity() { return {}; }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Returns this transform applied after `first` (first, then this).
    constexpr AffineTransform operator*(const AffineTransform& first) const {
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    /// The corners of the rectangle from (0, 0) to (x1, y1), relative to the image of its origin.
    constexpr CornerOffsets cornerOffsets(float x1, float y1) const {
        const float ax = a * x1, bx = b * x1, cy = c * y1, dy = d * y1;
        return {ax, bx, cy, dy, ax + cy, bx + dy};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        if (det == 0) return {};
        float id = 1.0f / det;
        AffineTransform r{d * id, -b * id, -c * id, a * id, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    /// The axis-aligned box around the transformed rectangle.
    Rect applyToRect(const Rect& r) const {
        Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                     apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (auto& q : p) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

} // namespace engine
