// Image decoding and encoding through SDL2_image.
#include "engine/backend/ImageCodec.h"
#include "engine/backend/ImageHeader.h"
#include "engine/backend/PngDecoder.h"
#include "engine/backend/PngEncoder.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <functional>
#include <optional>

namespace engine {

namespace {
struct ImageLibrary {
    ImageLibrary() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
};
void ensureImageLibrary() {
    static ImageLibrary lib;
}

// The encoders only read the pixels, so the surface lends the image's own rows instead of a copy of a
// whole frame; it must be freed before the image is.
SDL_Surface* surfaceOverImage(const Image& image) {
    if (image.width > INT_MAX / 4 || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
        return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
}

// The encoders write into memory: SDL_image does not report a failed buffered write to a file, so the
// file itself is written by a writer that checks every step and replaces the old picture only at the end.
struct MemoryOut {
    std::string bytes;
    size_t pos = 0;
};

MemoryOut& memoryOf(SDL_RWops* rw) {
    return *static_cast<MemoryOut*>(rw->hidden.unknown.data1);
}

SDL_RWops* openMemoryOut(MemoryOut& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(memoryOf(r).bytes.size()); };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        MemoryOut& m = memoryOf(r);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.pos)
                                                    : static_cast<Sint64>(m.bytes.size());
        if (base + offset < 0) return -1;
        m.pos = static_cast<size_t>(base + offset);
        return static_cast<Sint64>(m.pos);
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t count) -> size_t {
        MemoryOut& m = memoryOf(r);
        const size_t n = size * count;
        if (m.bytes.size() < m.pos + n) m.bytes.resize(m.pos + n);
        std::memcpy(m.bytes.data() + m.pos, data, n);
        m.pos += n;
        return count;
    };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

bool saveEncoded(const Image& image, const std::string& path,
                 const std::function<int(SDL_Surface*, SDL_RWops*)>& encode) {
    ensureImageLibrary();
    if (image.empty()) return false;
    SDL_Surface* s = surfaceOverImage(image);
    if (!s) return false;
    MemoryOut out;
    SDL_RWops* rw = openMemoryOut(out);
    const bool encoded = rw && encode(s, rw) == 0;
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(s);
    if (!encoded) {
        logOnce("cannot encode the picture " + path);
        return false;
    }
    std::string why;
    if (!writeFileAtomically(path, out.bytes, &why)) {
        logOnce(why + "; the previous picture is kept");
        return false;
    }
    return true;
}
} // namespace

Image decodeImage(const std::string& bytes, ImageUse use) {
    ensureImageLibrary();
    Image out;
    // Only the two formats the game ships are decoded: SDL_image's other loaders (SVG, XCF, ...) would
    // take any bytes that happen to look like them, leak or ask for absurd buffers.
    const std::optional<ImageHeader> header = readImageHeader(bytes);
    if (!header || !header->fitsTheDecoder()) return out;
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return out;
    if (header->format == ImageFormat::Png)
        if (std::optional<Image> direct = decodeRgbaPng(bytes, use == ImageUse::Texture))
            return std::move(*direct);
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
    // A JPEG is opaque throughout: it has no clear texels.
    if (use == ImageUse::Texture && header->format == ImageFormat::Png) out.bleedIntoClearTexels();
    return out;
}

void endDecodingThread() {
    // SDL frees a thread's error text only for threads it started itself.
    SDL_TLSCleanup();
}

bool savePng(const Image& image, const std::string& path) {
    return saveEncoded(image, path, encodePng);
}

bool saveJpg(const Image& image, const std::string& path, int quality) {
    return saveEncoded(image, path, [quality](SDL_Surface* s, SDL_RWops* out) {
        return IMG_SaveJPG_RW(s, out, 0, quality);
    });
}

} // namespace engine
