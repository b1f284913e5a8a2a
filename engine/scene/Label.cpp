/*
 * Turns text into a texture in two stages. render() does the layout at once, in output pixels, and
 * sets the content size in design points, so the size is right as soon as a setter returns.
 * rasterize() makes the pixels later, when getTexture() first needs them, from the layout and font
 * file that render() stored. Each setter that changes a value calls render(), which drops the old
 * texture; draw() does the same when the content scale has changed.
 */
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
    // The fields were set directly, without the setters, so one layout covers them all.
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
    // Both alignments go through here, so changing the two together costs one layout.
    if (h == hAlignment_ && v == vAlignment_) return;
    hAlignment_ = h;
    vAlignment_ = v;
    render();
}

void Label::render() {
    FontRasterizer& r = fontRasterizer();
    const float scale = std::max(Director::getInstance()->getContentScale(), 0.01f);
    renderedScale_ = scale;
    // Rasterizing at output pixels, not design points, keeps text crisp on any window size.
    layout_.px = std::max(1, int(std::lround(fontSize_ * scale)));
    // The text takes part in the choice of font, so a new string can change the file even under
    // the same font name.
    fontFile_ = r.resolveFontFile(fontName_, containsCjk(text_));
    // Rounded down here but up for the area below, so lines are broken to a width no larger than
    // the image: 100.5 pixels wrap at 100 in an area of 101.
    const int wrapWidth = dimensions_.width > 0 ? int(std::floor(dimensions_.width * scale)) : 0;
    auto measure = [&](const std::string& s) { return r.measureLine(fontFile_, layout_.px, s); };
    layout_.lines = breakLines(text_, wrapWidth, measure);
    lineCount_ = int(layout_.lines.size());
    layout_.lineHeight = r.lineHeight(fontFile_, layout_.px);
    layout_.textWidth = 0;
    layout_.widths.clear();
    for (const std::string& l : layout_.lines) {
        layout_.widths.push_back(measure(l));
        layout_.textWidth = std::max(layout_.textWidth, layout_.widths.back());
    }
    // Empty text has no height, whatever number of lines the breaking returned.
    layout_.textHeight = text_.empty() ? 0 : layout_.lineHeight * int(layout_.lines.size());
    layout_.areaWidth = dimensions_.width > 0 ? int(std::ceil(dimensions_.width * scale)) : layout_.textWidth;
    layout_.areaHeight =
        dimensions_.height > 0 ? int(std::ceil(dimensions_.height * scale)) : layout_.textHeight;
    // A given dimension is kept exactly, while a measured one is converted back to points: 90
    // pixels at scale 1.5 become 60.
    setContentSize(Size(dimensions_.width > 0 ? dimensions_.width : float(layout_.areaWidth) / scale,
                        dimensions_.height > 0 ? dimensions_.height : float(layout_.areaHeight) / scale));
    texture_ = nullptr;
    // The pixels wait for the next draw: text that changes several times between two frames (a score)
    // is rasterized once, and text no frame shows (a headless run's) never.
    rasterPending_ = true;
}

Texture2D* Label::getTexture() {
    if (rasterPending_) rasterize();
    return texture_.get();
}

void Label::rasterize() {
    // Cleared before the early return, so a label with nothing to show is not tried again on every
    // draw; its texture stays null and draw() skips it.
    rasterPending_ = false;
    const Layout& l = layout_;
    if (l.areaWidth <= 0 || l.areaHeight <= 0 || l.textWidth <= 0) return;
    ++renderCount_;
    FontRasterizer& r = fontRasterizer();
    Image img;
    img.width = l.areaWidth;
    img.height = l.areaHeight;
    // Starts fully transparent, so whatever the lines do not cover stays see-through.
    img.rgba.assign(size_t(l.areaWidth) * size_t(l.areaHeight) * 4, 0);
    int top = 0;
    // Negative when the text is taller than the area: 140 in 100 gives -20 centred, and the rows
    // above the image are skipped below.
    if (vAlignment_ == TextVAlignment::Center) top = (l.areaHeight - l.textHeight) / 2;
    if (vAlignment_ == TextVAlignment::Bottom) top = l.areaHeight - l.textHeight;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const Image line = r.renderLine(fontFile_, l.px, l.lines[i]);
        if (line.empty()) continue;
        int left = 0;
        if (hAlignment_ == TextHAlignment::Center) left = (l.areaWidth - l.widths[i]) / 2;
        if (hAlignment_ == TextHAlignment::Right) left = l.areaWidth - l.widths[i];
        const int y0 = top + int(i) * l.lineHeight;
        // Lines that do not fit the area are clipped, never written outside the image.
        for (int y = 0; y < line.height; ++y) {
            const int ty = y0 + y;
            if (ty < 0 || ty >= l.areaHeight) continue;
            const int x0 = std::max(0, left), x1 = std::min(l.areaWidth, left + line.width);
            if (x1 <= x0) continue;
            std::memcpy(img.pixel(x0, ty), line.pixel(x0 - left, y), size_t(x1 - x0) * 4);
        }
    }
    texture_ = Texture2D::createWithImage(img);
}

void Label::draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    // A resized window changes the pixel scale; re-rasterize so the text stays sharp.
    if (Director::getInstance()->getContentScale() != renderedScale_) render();
    // Has to follow the scale check, since render() throws away the texture this would return.
    Texture2D* texture = getTexture();
    if (!texture) return;
    // The quad is in design points whatever the texture's pixel size, so a change of scale alters
    // the sharpness and not the place on screen.
    const Size& s = getContentSize();
    addTexturedQuad(queue, nodeToWorld, Rect(0, 0, s.width, s.height), texture, UvRect{},
                    Color4B(getColor(), displayedOpacity));
}

} // namespace engine
