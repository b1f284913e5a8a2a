// The desktop decodes the kind of PNG the game ships (8-bit RGBA, not interlaced) with libpng straight
// into the image's rows. Through SDL_image each picture was decoded into a surface of its own and then
// copied: every atlas's pixels were written twice, and resident twice for a moment, on the way to start-up's
// first frame. For this kind libpng's rows are the file's pixels in the image's own layout, as SDL_image
// reads them (it transforms none of them), so the pixels are the same; every other kind goes to SDL_image.
#include "engine/backend/PngDecoder.h"

#include "engine/backend/ImageHeader.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <png.h>
#include <vector>

namespace engine {

namespace {

struct MemoryIn {
    std::string_view bytes;
    size_t pos = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t size) {
    auto* in = static_cast<MemoryIn*>(png_get_io_ptr(png));
    if (size > in->bytes.size() - in->pos) png_error(png, "the file ends early");
    std::memcpy(out, in->bytes.data() + in->pos, size);
    in->pos += size;
}

enum class Read { Decoded, Damaged, OtherKind };

// Rows decoded between two passes of the bleed: few enough to be still in the cache when it reads them.
constexpr png_uint_32 kBleedBand = 16;

// libpng reports errors by a long jump back here, so this frame holds nothing that needs destroying: what
// it fills lives in the caller's.
Read readRgba(png_structp png, png_infop info, MemoryIn& in, Image& out, std::vector<png_bytep>& rows,
              std::optional<ClearTexelBleed>* bleed) {
    if (setjmp(png_jmpbuf(png))) return Read::Damaged;
    png_set_read_fn(png, &in, readFromMemory);
    // Every chunk's CRC already covers the compressed pixels; the stream's own checksum over the
    // inflated bytes was a tenth of the decoding time and is not checked, as browsers do.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (depth != 8 || colour != PNG_COLOR_TYPE_RGB_ALPHA || interlace != PNG_INTERLACE_NONE)
        return Read::OtherKind;
    if (width == 0 || height == 0 || width > ImageHeader::kMaxSide || height > ImageHeader::kMaxSide ||
        png_get_rowbytes(png, info) != size_t(width) * 4)
        return Read::Damaged;
    out.width = int(width);
    out.height = int(height);
    out.rgba.resize(size_t(width) * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = out.rgba.data() + size_t(y) * width * 4;
    // Like SDL_image, nothing after the pixels is read: a file cut off after them still shows.
    if (!bleed) {
        png_read_image(png, rows.data());
        return Read::Decoded;
    }
    bleed->emplace(out);
    for (png_uint_32 y = 0; y < height; y += kBleedBand) {
        const png_uint_32 band = std::min(kBleedBand, height - y);
        png_read_rows(png, rows.data() + y, nullptr, band);
        (*bleed)->rowsReady(int(y + band));
    }
    return Read::Decoded;
}

} // namespace

std::optional<Image> decodeRgbaPng(std::string_view bytes, bool bleedClear) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return Image{};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Image{};
    }
    MemoryIn in{bytes};
    Image image;
    std::vector<png_bytep> rows;
    std::optional<ClearTexelBleed> bleed;
    const Read read = readRgba(png, info, in, image, rows, bleedClear ? &bleed : nullptr);
    bleed.reset();
    png_destroy_read_struct(&png, &info, nullptr);
    if (read == Read::OtherKind) return std::nullopt;
    if (read == Read::Damaged) return Image{};
    return image;
}

} // namespace engine
