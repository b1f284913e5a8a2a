#include "engine/base/Image.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

void Image::flipVertically() {
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<long>(y * stride),
                         rgba.begin() + static_cast<long>((y + 1) * stride),
                         rgba.begin() + static_cast<long>((height - 1 - y) * stride));
}

namespace {

uint64_t eightAt(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// The bits of a word read from two texels' bytes (texel 0 or 1) that hold the texel's alpha.
constexpr uint64_t alphaOf(int texel) {
    const int byte = 4 * texel + 3;
    return uint64_t(0xff) << (std::endian::native == std::endian::little ? 8 * byte : 8 * (7 - byte));
}

bool anyVisible(uint64_t two) {
    return (two & (alphaOf(0) | alphaOf(1))) != 0;
}

bool bothVisible(uint64_t two) {
    return (two & alphaOf(0)) != 0 && (two & alphaOf(1)) != 0;
}

} // namespace

ClearTexelBleed::ClearTexelBleed(Image& image)
    : image_(image), blocks_(image.empty() ? 0 : (image.width + kBlock - 1) / kBlock),
      words_((size_t(blocks_) + 63) / 64), seen_(3 * words_, 0), full_(3 * words_, 0) {}

uint64_t* ClearTexelBleed::seenOf(int y) {
    return seen_.data() + static_cast<size_t>((y + 3) % 3) * words_;
}

uint64_t* ClearTexelBleed::fullOf(int y) {
    return full_.data() + static_cast<size_t>((y + 3) % 3) * words_;
}

void ClearTexelBleed::fillSeen(int y) {
    uint64_t* seen = seenOf(y);
    uint64_t* full = fullOf(y);
    std::fill(seen, seen + words_, uint64_t(0));
    std::fill(full, full + words_, uint64_t(0));
    if (y >= image_.height) return;
    const uint8_t* row = image_.pixel(0, y);
    const int whole = image_.width / kBlock;
    for (int b = 0; b < whole; ++b) {
        const uint8_t* t = row + size_t(b) * kBlock * 4;
        const uint64_t w0 = eightAt(t), w1 = eightAt(t + 8), w2 = eightAt(t + 16), w3 = eightAt(t + 24);
        const uint64_t bit = uint64_t(1) << (b % 64);
        if (anyVisible(w0 | w1 | w2 | w3)) seen[b / 64] |= bit;
        if (bothVisible(w0) && bothVisible(w1) && bothVisible(w2) && bothVisible(w3)) full[b / 64] |= bit;
    }
    // The last block, when the width is not a whole number of them; never counted as full.
    for (int x = whole * kBlock; x < image_.width; ++x)
        if (visibleAt(x, y)) seen[whole / 64] |= uint64_t(1) << (whole % 64);
}

void ClearTexelBleed::rowsReady(int rows) {
    if (image_.empty()) return;
    rows = std::min(rows, image_.height);
    // A row is finished once the one below it is there too (or it is the last).
    while (finished_ < image_.height && (finished_ + 1 < rows || rows == image_.height)) {
        while (seenRows_ <= finished_ + 1)
            fillSeen(seenRows_++);
        finishRow(finished_++);
    }
}

void ClearTexelBleed::finishRow(int y) {
    const uint64_t *up = seenOf(y - 1), *mid = seenOf(y), *down = seenOf(y + 1);
    // A block needs a closer look when it or a block beside it, in this row or the next to it, has
    // anything visible.
    uint64_t previous = 0;
    for (size_t i = 0; i < words_; ++i) {
        const uint64_t here = up[i] | mid[i] | down[i];
        const uint64_t next = i + 1 < words_ ? up[i + 1] | mid[i + 1] | down[i + 1] : 0;
        // A block wholly visible in this row has nothing to colour.
        uint64_t near = (here | (here << 1) | (here >> 1) | (previous >> 63) | (next << 63)) & ~fullOf(y)[i];
        previous = here;
        for (; near; near &= near - 1) {
            const int block = int(i * 64) + std::countr_zero(near);
            if (block < blocks_) finishBlock(block, y);
        }
    }
}

template <class Visit> void ClearTexelBleed::eachAround(int x, int y, Visit visit) const {
    const size_t stride = static_cast<size_t>(image_.width) * 4;
    const size_t first = size_t(std::max(0, x - 1)) * 4, last = size_t(std::min(image_.width - 1, x + 1)) * 4;
    const uint8_t* end = image_.pixel(0, std::min(image_.height - 1, y + 1)) + stride;
    for (const uint8_t* row = image_.pixel(0, std::max(0, y - 1)); row != end; row += stride)
        for (size_t t = first; t <= last; t += 4)
            visit(row + t);
}

void ClearTexelBleed::finishBlock(int block, int y) {
    const uint8_t* row = image_.pixel(0, y);
    for (int x = block * kBlock, x1 = std::min(image_.width, x + kBlock); x < x1; ++x) {
        if (row[size_t(x) * 4 + 3]) continue;
        uint8_t near = 0;
        eachAround(x, y, [&](const uint8_t* t) { near |= t[3]; });
        if (near) colour(x, y);
    }
}

void ClearTexelBleed::colour(int x, int y) {
    uint32_t r = 0, g = 0, b = 0, weight = 0;
    eachAround(x, y, [&](const uint8_t* t) {
        r += uint32_t(t[0]) * t[3];
        g += uint32_t(t[1]) * t[3];
        b += uint32_t(t[2]) * t[3];
        weight += t[3];
    });
    // One division instead of three (the sums are exact in a float; a quotient halfway between two
    // values may round either way).
    const float perWeight = 1.0f / float(weight);
    uint8_t* t = image_.pixel(x, y);
    t[0] = static_cast<uint8_t>(float(r) * perWeight + 0.5f);
    t[1] = static_cast<uint8_t>(float(g) * perWeight + 0.5f);
    t[2] = static_cast<uint8_t>(float(b) * perWeight + 0.5f);
}

void Image::bleedIntoClearTexels() {
    ClearTexelBleed(*this).rowsReady(height);
}

} // namespace engine
