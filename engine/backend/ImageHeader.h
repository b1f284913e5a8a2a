#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// The picture formats the game decodes.
enum class ImageFormat { Png, Jpeg };

/// What a picture file's first bytes say about it, read before any decoder sees the bytes.
struct ImageHeader {
    /// Longest side the decoder is given: beyond what any phone uploads as one texture.
    static constexpr uint32_t kMaxSide = 4096;

    ImageFormat format = ImageFormat::Png;
    uint32_t width = 0;
    uint32_t height = 0;

    /// True when the picture has pixels and neither side exceeds kMaxSide.
    bool fitsTheDecoder() const { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }
};

/// The format and size of PNG or JPEG bytes (from the PNG's IHDR or the JPEG's frame header); nothing
/// for every other format, for bytes too damaged to name a size and for a PNG cut off before its end.
std::optional<ImageHeader> readImageHeader(std::string_view bytes);

} // namespace engine
