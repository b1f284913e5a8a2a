// The desktop writes its PNGs with libpng directly: SDL_image's writer takes no compression level and
// tries every row filter at zlib's default level, 75 ms a screenshot; the fastest level with the "up"
// filter takes a quarter of that, for files 17 to 25 % larger and the same pixels.
#include "engine/backend/PngEncoder.h"

#include <SDL.h>
#include <csetjmp>
#include <png.h>

namespace engine {

namespace {

constexpr int kCompressionLevel = 1;

void writeToRw(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<SDL_RWops*>(png_get_io_ptr(png));
    if (SDL_RWwrite(out, data, 1, size) != size) png_error(png, "write failed");
}

void flushNothing(png_structp) {}

// libpng reports errors by a long jump back here, so this frame holds nothing that needs destroying.
int writeImage(png_structp png, png_infop info, SDL_Surface* surface, SDL_RWops* out) {
    if (setjmp(png_jmpbuf(png))) return -1;
    png_set_write_fn(png, out, writeToRw, flushNothing);
    png_set_IHDR(png, info, png_uint_32(surface->w), png_uint_32(surface->h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, kCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    const auto* pixels = static_cast<const png_byte*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y)
        png_write_row(png, pixels + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch));
    png_write_end(png, info);
    return 0;
}

} // namespace

int encodePng(SDL_Surface* surface, SDL_RWops* out) {
    if (!surface || !out || surface->w <= 0 || surface->h <= 0 ||
        surface->format->format != SDL_PIXELFORMAT_RGBA32)
        return -1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return -1;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return -1;
    }
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const int result = writeImage(png, info, surface, out);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    png_destroy_write_struct(&png, &info);
    return result;
}

} // namespace engine
