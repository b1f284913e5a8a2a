#pragma once
#include "engine/scene/Node.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace engine {

/// An off-screen RGBA picture that nodes can be drawn into. One pixel is one point. Its texture follows the
/// bottom-left-origin convention (texture row 0 is the picture's bottom), so a plain sprite of it shows
/// it upside down and getSprite() comes flipped vertically; saved files and newImage() are upright.
class RenderTexture : public Node {
public:
    enum class Format { Png, Jpeg };
    /// A transparent picture of the given size in pixels; null without a renderer or for a non-positive size.
    static Ptr<RenderTexture> create(int width, int height);

    /// Starts collecting drawing for this picture.
    void begin();
    /// Starts collecting and fills the picture with a colour first.
    void beginWithClear(Color4B color);
    /// Draws a node with its children as they are placed in their parent (the picture's origin is the
    /// parent's origin).
    void drawNode(Lent<Node> node);
    /// Sends what was collected into the picture.
    void end();
    /// Draws a node with its anchor point moved to (0, 0) for the capture and put back afterwards, the
    /// way a whole screen or a share card is captured.
    void captureNode(Lent<Node> node);

    Texture2D* getTexture() const { return texture_.get(); }
    /// A sprite of the texture, already flipped to look upright; it is also what this node draws.
    Sprite* getSprite() const { return sprite_.get(); }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// The picture upright, rows top to bottom; empty when it cannot be read.
    Image newImage() const;
    /// Writes the picture upright to a plain file name in the writable directory (no folders, no "..").
    bool saveToFile(const std::string& fileName, Format format);
    /// saveToFile with the format taken from the name's extension (.jpg / .jpeg, otherwise PNG).
    bool saveToFile(const std::string& fileName);

private:
    Ptr<Texture2D> texture_;
    Ptr<Sprite> sprite_;
    int width_ = 0, height_ = 0;
    RenderQueue queue_;
    bool began_ = false;
    bool clearFirst_ = false;
    Color4B clearColor_;
};

} // namespace engine
