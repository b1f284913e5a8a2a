// The browser build's SDL_image brings its own PNG writer and no libpng to link: it is used as it is.
#include "engine/backend/PngEncoder.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

int encodePng(SDL_Surface* surface, SDL_RWops* out) {
    return IMG_SavePNG_RW(surface, out, 0);
}

} // namespace engine
