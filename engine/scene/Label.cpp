#include "engine/scene/Label.h"

#include "engine/backend/FontRasterizer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/QuadBuilder.h"
#include "engine/scene/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

Ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions, TextHAlignment hAlignment,
                                       TextVAlignment vAlignment) {
    Ptr<Label> l = makeInit<Label>();
    l->text_ = text;
    l->fontName_ = fontName;
    l->fontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->hAlignment_ = hAlignment;
    l->vAlignment_ = vAlignment;
    l->render();
    return l;
}

bool Label::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setSystemFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    render();
}

void Label::setSystemFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    render();
}

void Label::setDimensions(float width, float height) {
    if (Size(width, height) == dimensions_) return;
    dimensions_ = Size(width, height);
    render();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    setAlignment(a, vAlignment_);
}

void Label::setVerticalAlignment(TextVAlignment a) {
    setAlignment(hAlignment_, a);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlignment_ && v == vAlignment_) return;
    hAlignment_ = h;
    vAlignment_ = v;
    render();
}

void Label::render() {
    ++renderCount_;
    FontRasterizer& r = fontRasterizer();
    const float scale = std::max(Director::getInstance()->getContentScale(), 0.01f);
    renderedScale_ = scale;
    // Rasterizing at output pixels, not design points, keeps text crisp on any window size.
    const int px = std::max(1, int(std::lround(fontSize_ * scale)));
    fontFile_ = r.resolveFontFile(fontName_, containsCjk(text_));
    const int wrapWidth = dimensions_.width > 0 ? int(std::floor(dimensions_.width * scale)) : 0;
    auto measure = [&](const std::string& s) { return r.measureLine(fontFile_, px, s); };
    const std::vector<std::string> lines = breakLines(text_, wrapWidth, measure);
    lineCount_ = int(lines.size());
    const int lineH = r.lineHeight(fontFile_, px);
    int textW = 0;
    std::vector<int> widths;
    for (const std::string& l : lines) {
        widths.push_back(measure(l));
        textW = std::max(textW, widths.back());
    }
    const int textH = text_.empty() ? 0 : lineH * int(lines.size());
    const int areaW = dimensions_.width > 0 ? int(std::ceil(dimensions_.width * scale)) : textW;
    const int areaH = dimensions_.height > 0 ? int(std::ceil(dimensions_.height * scale)) : textH;
    setContentSize(Size(dimensions_.width > 0 ? dimensions_.width : float(areaW) / scale,
                        dimensions_.height > 0 ? dimensions_.height : float(areaH) / scale));
    texture_ = nullptr;
    if (areaW <= 0 || areaH <= 0 || textW <= 0) return;

    Image img;
    img.width = areaW;
    img.height = areaH;
    img.rgba.assign(size_t(areaW) * size_t(areaH) * 4, 0);
    int top = 0;
    if (vAlignment_ == TextVAlignment::Center) top = (areaH - textH) / 2;
    if (vAlignment_ == TextVAlignment::Bottom) top = areaH - textH;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Image line = r.renderLine(fontFile_, px, lines[i]);
        if (line.empty()) continue;
        int left = 0;
        if (hAlignment_ == TextHAlignment::Center) left = (areaW - widths[i]) / 2;
        if (hAlignment_ == TextHAlignment::Right) left = areaW - widths[i];
        const int y0 = top + int(i) * lineH;
        // Lines that do not fit the area are clipped, never written outside the image.
        for (int y = 0; y < line.height; ++y) {
            const int ty = y0 + y;
            if (ty < 0 || ty >= areaH) continue;
            const int x0 = std::max(0, left), x1 = std::min(areaW, left + line.width);
            if (x1 <= x0) continue;
            std::memcpy(img.pixel(x0, ty), line.pixel(x0 - left, y), size_t(x1 - x0) * 4);
        }
    }
    texture_ = Texture2D::createWithImage(img);
}

void Label::draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    // A resized window changes the pixel scale; re-rasterize so the text stays sharp.
    if (Director::getInstance()->getContentScale() != renderedScale_) render();
    if (!texture_) return;
    const Size& s = getContentSize();
    addTexturedQuad(queue, nodeToWorld, Rect(0, 0, s.width, s.height), texture_.get(), UvRect{},
                    Color4B(getColor(), displayedOpacity));
}

} // namespace engine
