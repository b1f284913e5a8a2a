#include "engine/backend/ImageHeader.h"

namespace engine {

namespace {

uint32_t bigEndian(std::string_view b, size_t at, size_t count) {
    uint32_t v = 0;
    for (size_t i = 0; i < count; ++i)
        v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

/// True when every chunk lies within the bytes, up to IEND. SDL_image's reader does not check for the
/// end of its input, so a chunk claiming more bytes than the file holds has libpng inflate garbage for
/// minutes.
bool pngChunksFit(std::string_view b) {
    for (size_t at = 8; at + 12 <= b.size();) {
        const uint64_t length = bigEndian(b, at, 4);
        if (length > 0x7FFFFFFF || at + 12 + length > b.size()) return false;
        if (b.substr(at + 4, 4) == "IEND") return true;
        at += 12 + length;
    }
    return false;
}

std::optional<ImageHeader> readPng(std::string_view b) {
    // Signature, then the IHDR chunk, which must come first: length, type, width, height.
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (b.size() < 24 || b.substr(0, 8) != kSignature || b.substr(12, 4) != "IHDR") return std::nullopt;
    if (!pngChunksFit(b)) return std::nullopt;
    return ImageHeader{ImageFormat::Png, bigEndian(b, 16, 4), bigEndian(b, 20, 4)};
}

bool isFrameMarker(unsigned char m) {
    // SOF0..SOF15 carry the size; C4 (Huffman tables), C8 (reserved) and CC (arithmetic tables) do not.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

std::optional<ImageHeader> readJpeg(std::string_view b) {
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF ||
        static_cast<unsigned char>(b[1]) != 0xD8 || static_cast<unsigned char>(b[2]) != 0xFF)
        return std::nullopt;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
        const auto marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt; // end or scan data before any frame
        const size_t length = bigEndian(b, at + 2, 2);
        if (length < 2) return std::nullopt;
        if (isFrameMarker(marker)) {
            // Length, precision, height, width.
            if (length < 7 || at + 9 > b.size()) return std::nullopt;
            return ImageHeader{ImageFormat::Jpeg, bigEndian(b, at + 7, 2), bigEndian(b, at + 5, 2)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<ImageHeader> readImageHeader(std::string_view bytes) {
    if (auto png = readPng(bytes)) return png;
    return readJpeg(bytes);
}

} // namespace engine
