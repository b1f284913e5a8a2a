/*
 * Draws nodes into an offscreen texture and shows, reads back or saves the result. A pass runs
 * from begin() through drawNode() to end(): nodes only queue quads, and end() sends them to the
 * backend with the texture as target. Pixels are drawn upright but stored bottom-up between
 * passes, so end() flips them after drawing, the child sprite is flipped to show them, and
 * newImage() flips its copy back.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/backend/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/TextureCache.h"
#include "engine/services/FileUtils.h"

#include <cctype>
#include <cstring>

namespace engine {

Ptr<RenderTexture> RenderTexture::create(int width, int height) {
    Ptr<Texture2D> tex = Texture2D::createRenderTarget(width, height);
    if (!tex) {
        log("cannot create a render texture of " + std::to_string(width) + " x " + std::to_string(height));
        return nullptr;
    }
    Ptr<RenderTexture> rt = makeInit<RenderTexture>();
    rt->texture_ = tex;
    rt->width_ = width;
    rt->height_ = height;
    rt->sprite_ = Sprite::createWithTexture(tex);
    // The stored rows run bottom-up, so without this flip the picture would show upside down.
    rt->sprite_->setFlippedY(true);
    rt->sprite_->setAnchorPoint(Vec2(0, 0));
    rt->addChild(rt->sprite_);
    rt->setContentSize(Size(float(width), float(height)));
    rt->setAnchorPoint(Vec2(0.5f, 0.5f));
    return rt;
}

void RenderTexture::begin() {
    // Quads left from a pass that never reached end() are dropped here, so they cannot leak into
    // the new one.
    queue_.clear();
    began_ = true;
    clearFirst_ = false;
}

void RenderTexture::beginWithClear(Color4B color) {
    begin();
    clearFirst_ = true;
    clearColor_ = color;
}

void RenderTexture::drawNode(Lent<Node> node) {
    if (!node) return;
    // Drawing without begin() starts a pass that keeps the earlier contents.
    if (!began_) begin();
    TextureCache::getInstance()->uploadWaiting();
    // Drawn upright, as on screen: SDL's software renderer corrupts memory when it blits vertically
    // mirrored rectangles into a target. end() turns the rows over to the bottom-up convention.
    AffineTransform upright;
    upright.d = -1;
    // Maps y to height - y: at height 100, y = 30 lands at 70 and y = 0 at 100.
    upright.ty = float(height_);
    node->visit(queue_, upright, 255);
}

void RenderTexture::end() {
    RenderBackend* b = Director::getInstance()->getRenderBackend();
    began_ = false;
    if (!b) {
        queue_.clear();
        return;
    }
    b->setTarget(texture_->getHandle());
    if (clearFirst_) {
        b->clear(clearColor_);
    } else {
        // Earlier contents are stored bottom-up; turn them upright to draw over them.
        Image previous = b->readPixels();
        if (!previous.empty()) {
            previous.flipVertically();
            b->updateTexture(texture_->getHandle(), previous.width, previous.height, previous.rgba.data());
        }
    }
    // The target must be set and its background ready before this, and the read has to follow it
    // to include the new quads.
    queue_.flush(*b);
    Image drawn = b->readPixels();
    if (!drawn.empty()) {
        drawn.flipVertically();
        b->updateTexture(texture_->getHandle(), drawn.width, drawn.height, drawn.rgba.data());
    }
    // Reset last, since the reads above take their pixels from the current target.
    b->setTarget(nullptr);
    clearFirst_ = false;
}

void RenderTexture::captureNode(Lent<Node> node) {
    if (!node) return;
    // Holds a reference so the node is still there when its anchor is put back, even if drawing it
    // releases others.
    auto keep = Ptr<Node>::share(node);
    const Vec2 anchor = node->getAnchorPoint();
    // Starts without a clear, so the node is drawn over what the texture already holds.
    begin();
    node->setAnchorPoint(Vec2(0, 0));
    drawNode(node);
    end();
    node->setAnchorPoint(anchor);
}

Image RenderTexture::newImage() const {
    RenderBackend* b = Director::getInstance()->getRenderBackend();
    if (!b) return {};
    b->setTarget(texture_->getHandle());
    // The backend sizes the read from the target itself, however small the window.
    Image raw = b->readPixels();
    b->setTarget(nullptr);
    // A larger read is accepted and cropped to the wanted size, while a smaller one would make the
    // row copy run past its end.
    if (raw.width < width_ || raw.height < height_) {
        logOnce("cannot read back a render texture of " + std::to_string(width_) + " x " +
                std::to_string(height_));
        return {};
    }
    Image img;
    img.width = width_;
    img.height = height_;
    img.rgba.resize(size_t(width_) * size_t(height_) * 4);
    // Copied row by row because the read may be wider than the image, so its rows need not lie at
    // the same offsets.
    for (int y = 0; y < height_; ++y)
        std::memcpy(img.pixel(0, y), raw.pixel(0, y), size_t(width_) * 4);
    img.flipVertically();
    return img;
}

bool RenderTexture::saveToFile(const std::string& fileName, Format format) {
    // The name comes from game code, but it must never reach outside the writable directory.
    if (fileName.empty() || fileName.find('/') != std::string::npos ||
        fileName.find('\\') != std::string::npos || fileName == "." || fileName == "..") {
        log("refusing to save a render texture as \"" + fileName + "\"");
        return false;
    }
    const Image img = newImage();
    // An empty image means there was no backend or the read came back too small; no file is
    // written then.
    if (img.empty()) return false;
    const std::string path = FileUtils::getInstance()->getWritablePath() + fileName;
    // The writer names the file and the reason when it fails, and keeps the previous picture.
    return format == Format::Jpeg ? saveJpg(img, path) : savePng(img, path);
}

// Picks the format from the ending, ignoring case: "Shot.JPG" becomes a JPEG, while "shot" or any
// other ending becomes a PNG under the name as given.
bool RenderTexture::saveToFile(const std::string& fileName) {
    auto endsWith = [&](const char* ext) {
        const size_t n = std::strlen(ext);
        // Without this, a name shorter than the ending would make the index below wrap around.
        if (fileName.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(fileName[fileName.size() - n + i])) != ext[i])
                return false;
        return true;
    };
    return saveToFile(fileName, endsWith(".jpg") || endsWith(".jpeg") ? Format::Jpeg : Format::Png);
}

} // namespace engine
