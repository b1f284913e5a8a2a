#pragma once
#include "engine/base/Image.h"

#include <memory>
#include <string>

namespace engine {

/// Turns one line of UTF-8 text into pixels with a system font. Layout (line breaks, wrapping,
/// alignment) is the label's job; this only measures and draws single lines.
class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;
    /// Path of the font file for a family name, or of a Chinese-capable font when `cjk` is set; a fallback
    /// sans when the family is unknown; "" when no font at all can be found.
    virtual std::string resolveFontFile(const std::string& family, bool cjk) = 0;
    /// Width in pixels of one line drawn with the font file at a pixel size; 0 when the font is unusable.
    virtual int measureLine(const std::string& fontFile, int pixelSize, const std::string& line) = 0;
    /// Distance in pixels from one baseline to the next.
    virtual int lineHeight(const std::string& fontFile, int pixelSize) = 0;
    /// One line in white with coverage in alpha, lineHeight() rows tall; empty for empty text.
    virtual Image renderLine(const std::string& fontFile, int pixelSize, const std::string& line) = 0;
};

/// The process-wide rasterizer (SDL_ttf with fontconfig), created on first use.
FontRasterizer& fontRasterizer();

} // namespace engine
