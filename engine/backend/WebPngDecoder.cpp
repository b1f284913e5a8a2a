// The browser build's SDL_image decodes every PNG itself, with no libpng to link.
#include "engine/backend/PngDecoder.h"

namespace engine {

std::optional<Image> decodeRgbaPng(std::string_view, bool) {
    return std::nullopt;
}

} // namespace engine
