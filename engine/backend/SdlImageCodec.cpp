// Image decoding and encoding through SDL2_image.
#include "engine/backend/ImageCodec.h"
#include "engine/backend/ImageHeader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <optional>

namespace engine {

namespace {
struct ImageLibrary {
    ImageLibrary() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
};
void ensureImageLibrary() {
    static ImageLibrary lib;
}

SDL_Surface* surfaceFromImage(const Image& image) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch, image.pixel(0, y),
                    static_cast<size_t>(image.width) * 4);
    return s;
}
} // namespace

Image decodeImage(const std::string& bytes) {
    ensureImageLibrary();
    Image out;
    // Only the two formats the game ships are decoded: SDL_image's other loaders (SVG, XCF, ...) would
    // take any bytes that happen to look like them, leak or ask for absurd buffers.
    const std::optional<ImageHeader> header = readImageHeader(bytes);
    if (!header || !header->fitsTheDecoder()) return out;
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return out;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return out;
    SDL_Surface* loaded = header->format == ImageFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return out;
    if (loaded->w <= 0 || loaded->h <= 0) {
        SDL_FreeSurface(loaded);
        return out;
    }
    // PNGs with alpha usually arrive as RGBA already: a conversion would only be one more full copy.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return out;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixel(0, y),
                    static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(out.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

bool savePng(const Image& image, const std::string& path) {
    ensureImageLibrary();
    if (image.empty()) return false;
    SDL_Surface* s = surfaceFromImage(image);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool saveJpg(const Image& image, const std::string& path, int quality) {
    ensureImageLibrary();
    if (image.empty()) return false;
    SDL_Surface* s = surfaceFromImage(image);
    if (!s) return false;
    bool ok = IMG_SaveJPG(s, path.c_str(), quality) == 0;
    SDL_FreeSurface(s);
    return ok;
}

} // namespace engine
