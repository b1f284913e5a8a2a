#pragma once
#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"

#include <string>
#include <vector>

namespace engine {

/// Horizontal placement of lines inside a label's text area.
enum class TextHAlignment { Left, Center, Right };
/// Vertical placement of the block of lines inside a label's text area.
enum class TextVAlignment { Top, Center, Bottom };

/// Text in a system font, rendered into a texture at the output's pixel scale when it is next drawn and
/// drawn like a sprite (tinted by its colour, faded by its opacity). Its size is known at once. Anchor
/// (0.5, 0.5).
class Label : public Node {
public:
    /// A label of `text` in the font family (e.g. "Arial") at `fontSize` points. A non-zero width of
    /// `dimensions` wraps lines at that width; a non-zero height fixes the area's height.
    static Ptr<Label> createWithSystemFont(const std::string& text, const std::string& fontName,
                                           float fontSize, const Size& dimensions = Size(),
                                           TextHAlignment hAlignment = TextHAlignment::Left,
                                           TextVAlignment vAlignment = TextVAlignment::Top);
    bool init() override;

    /// Changes the text; the same text again costs nothing.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return fontName_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    /// The text area in points; zero components follow the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment a);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    void setAlignment(TextHAlignment h, TextVAlignment v);

    /// The font file the current text is drawn with (a CJK font for Chinese text).
    const std::string& getFontFile() const { return fontFile_; }
    /// How many times the text has been rasterized (profiling and tests).
    int getRenderCount() const { return renderCount_; }
    /// The rendered text (rasterized now if it changed since), or null for empty text.
    Texture2D* getTexture();
    /// Lines after breaking and wrapping.
    int getLineCount() const { return lineCount_; }

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

private:
    /// Where the lines go in the texture, in output pixels.
    struct Layout {
        std::vector<std::string> lines;
        std::vector<int> widths;
        int px = 1;
        int lineHeight = 0;
        int textWidth = 0, textHeight = 0;
        int areaWidth = 0, areaHeight = 0;
    };
    /// Lays the text out and sizes the label; the pixels follow in rasterize().
    void render();
    void rasterize();

    std::string text_;
    std::string fontName_ = "Arial";
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    std::string fontFile_;
    Layout layout_;
    Ptr<Texture2D> texture_;
    bool rasterPending_ = false;
    float renderedScale_ = 0;
    int renderCount_ = 0;
    int lineCount_ = 0;
};

} // namespace engine
