#pragma once
#include "engine/base/Image.h"

#include <cstdint>
#include <string>

namespace engine {

/// What decoded pixels are for.
enum class ImageUse : uint8_t {
    Pixels,
    /// Drawn from a texture: clear texels are coloured from their visible neighbours as the rows are
    /// decoded (Image::bleedIntoClearTexels), so filtered drawing keeps the picture's edges their colour.
    Texture,
};
/// Decodes PNG or JPEG bytes; an empty image when they are not a picture.
Image decodeImage(const std::string& bytes, ImageUse use = ImageUse::Pixels);
/// Frees what decoding keeps for the calling thread (the library's error text of a failed decode); a
/// worker thread that decoded calls it before it ends.
void endDecodingThread();
/// Writes an image as PNG with alpha, replacing the file only when every byte reached the disk; false
/// (logged once, the old file kept) otherwise.
bool savePng(const Image& image, const std::string& path);
/// Writes an image as JPEG (alpha dropped), with the same guarantees as savePng.
bool saveJpg(const Image& image, const std::string& path, int quality = 90);

} // namespace engine
