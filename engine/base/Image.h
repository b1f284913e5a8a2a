#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Decoded pixels, 8-bit RGBA, rows top to bottom, straight (not premultiplied) alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    /// Mirrors the rows in place (bottom-left-origin buffers to files and back).
    void flipVertically();
};

} // namespace engine
