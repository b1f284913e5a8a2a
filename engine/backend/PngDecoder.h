#pragma once
// For code inside engine/backend only: the fast way for the PNGs the game ships, one per platform.
#include "engine/base/Image.h"

#include <optional>
#include <string_view>

namespace engine {

/// Decodes an 8-bit RGBA, non-interlaced PNG straight into an image (empty when a chunk is damaged; the
/// zlib stream's own checksum is not checked); nothing for any other kind, which SDL_image then takes.
/// With `bleedClear`, clear texels are coloured as the rows arrive (Image::bleedIntoClearTexels).
std::optional<Image> decodeRgbaPng(std::string_view bytes, bool bleedClear);

} // namespace engine
