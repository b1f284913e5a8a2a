// System-font text: the platform's font lookup finds the files by family name, SDL_ttf draws them.
#include "engine/backend/FontLookup.h"
#include "engine/backend/FontRasterizer.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace engine {

namespace {

// Turns a font family name into a file, then measures and draws single lines of UTF-8 text with
// that file. resolveFontFile yields the path that the other public methods take, and each of those
// gets its open font from the private font(), which starts SDL_ttf on first use. Lookups and
// opened fonts are cached until destruction, failures included. An empty path is passed on
// harmlessly: sizes come back as 0 and pictures empty.
class SdlFontRasterizer : public FontRasterizer {
public:
    ~SdlFontRasterizer() override {
        // Fonts have to be closed before TTF_Quit shuts down the library they depend on. A null
        // entry records a file that would not open.
        for (auto& [key, font] : fonts_)
            if (font) TTF_CloseFont(font);
        if (ttfReady_) TTF_Quit();
    }

    std::string resolveFontFile(const std::string& family, bool cjk) override {
        // The suffix keeps both answers for one family apart: "serif" and "serif\n+cjk" are
        // separate entries.
        const std::string key = family + (cjk ? "\n+cjk" : "");
        if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
        std::string path;
        if (cjk) {
            // 中: a font that has it has the common Chinese characters the game shows.
            path = findFontFile("sans-serif", "zh-cn", 0x4E2D);
            if (path.empty()) logOnce("no Chinese font found; Chinese text falls back to " + family);
        }
        // Also reached for cjk when the Chinese lookup came back empty.
        if (path.empty()) path = findFontFile(family.empty() ? "sans-serif" : family, nullptr, 0);
        if (path.empty()) path = findFontFile("sans-serif", nullptr, 0);
        if (path.empty()) logOnce("no system font found for " + family);
        resolved_[key] = path;
        return path;
    }

    int measureLine(const std::string& fontFile, int pixelSize, const std::string& line) override {
        TTF_Font* f = font(fontFile, pixelSize);
        int w = 0, h = 0;
        if (!f || line.empty() || TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    int lineHeight(const std::string& fontFile, int pixelSize) override {
        TTF_Font* f = font(fontFile, pixelSize);
        // Whichever is larger, so that a font whose line skip is below its glyph height still gets
        // rows that do not overlap.
        return f ? std::max(TTF_FontLineSkip(f), TTF_FontHeight(f)) : 0;
    }

    Image renderLine(const std::string& fontFile, int pixelSize, const std::string& line) override {
        Image img;
        TTF_Font* f = font(fontFile, pixelSize);
        if (!f || line.empty()) return img;
        // Opaque white leaves the glyph shape, with its smoothed edges, in the alpha channel.
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!drawn) {
            logOnce(std::string("cannot draw text: ") + TTF_GetError());
            return img;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(drawn);
        if (!rgba) return img;
        img.width = rgba->w;
        img.height = rgba->h;
        img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
        SDL_LockSurface(rgba);
        // Copied row by row because a surface's pitch may exceed width * 4, while the image's rows
        // are packed: 10 pixels take exactly 40 bytes.
        for (int y = 0; y < img.height; ++y)
            std::memcpy(img.pixel(0, y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                        size_t(img.width) * 4);
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        return img;
    }

private:
    TTF_Font* font(const std::string& file, int pixelSize) {
        if (file.empty() || pixelSize <= 0) return nullptr;
        if (!ttfReady_) {
            if (TTF_Init() != 0) {
                logOnce(std::string("cannot start the font renderer: ") + TTF_GetError());
                return nullptr;
            }
            ttfReady_ = true;
        }
        auto key = std::make_pair(file, pixelSize);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
        if (!f) logOnce("cannot open font " + file + ": " + TTF_GetError());
        // Null is stored too, so a bad file is tried once per size.
        fonts_[key] = f;
        return f;
    }

    bool ttfReady_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, std::string> resolved_;
};

} // namespace

FontRasterizer& fontRasterizer() {
    static SdlFontRasterizer instance;
    return instance;
}

} // namespace engine
