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
    /// Gives every clear texel (alpha 0) that touches a visible one, sideways or corner to corner, the
    /// colour of its visible neighbours, weighted by their alpha; alpha stays 0, so nothing drawn
    /// changes where a texture is sampled texel by texel. A filtered draw blends a picture's edge with
    /// the texels beyond it: clear black there darkens the edge, which shows as a dark line where two
    /// pictures meet (the trunk's pieces) and a dark rim round soft outlines.
    void bleedIntoClearTexels();
};

/// Image::bleedIntoClearTexels done row by row as a decoder writes the rows, while they are still in the
/// cache: as a pass of its own over a large atlas it cost three times what reading it once does.
class ClearTexelBleed {
public:
    /// For the image's size as it stands; its pixels are not read yet.
    explicit ClearTexelBleed(Image& image);
    /// Rows 0 to rows - 1 hold their final pixels: colours those whose neighbours are all there too
    /// (every row, once rows reaches the height).
    void rowsReady(int rows);

private:
    // A row is looked at in blocks of eight texels: one bit each, for three rows in turn, says whether
    // any texel of the block is visible, and another whether all are. Most blocks are wholly inside a
    // picture or far from one, and those are passed over 64 at a time.
    static constexpr int kBlock = 8;
    uint64_t* seenOf(int y);
    uint64_t* fullOf(int y);
    void fillSeen(int y);
    void finishRow(int y);
    void finishBlock(int block, int y);
    // Calls visit with each texel of the three by three around (x, y) that lies in the image.
    template <class Visit> void eachAround(int x, int y, Visit visit) const;
    void colour(int x, int y);
    bool visibleAt(int x, int y) const { return image_.pixel(x, y)[3] != 0; }

    Image& image_;
    int blocks_;
    size_t words_;
    std::vector<uint64_t> seen_;
    std::vector<uint64_t> full_;
    int seenRows_ = 0; // rows whose bits are filled (row -1's are clear from the start)
    int finished_ = 0; // rows coloured
};

} // namespace engine
