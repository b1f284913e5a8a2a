#pragma once
#include "engine/backend/RenderBackend.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>

namespace engine {

/// A picture uploaded to the current render backend. 1 pixel = 1 point.
class Texture2D : public Ref {
public:
    /// Uploads decoded pixels; null when there is no backend or the image is empty.
    static Ptr<Texture2D> createWithImage(const Image& image, bool renderTarget = false);
    /// A render-target texture of the given size, cleared to transparent; null beyond 8192 a side.
    static Ptr<Texture2D> createRenderTarget(int width, int height);
    /// A texture of a known size whose pixels come later (setPixels); null when there is no backend or
    /// a side is not positive. Until then it has no handle, unless reserveStorage made it one.
    static Ptr<Texture2D> createAwaitingPixels(int width, int height);
    /// Makes a texture awaiting pixels its storage in the backend now, so that setPixels then only copies
    /// them in; false when it has its storage already or the backend it was made for is gone.
    bool reserveStorage();
    /// Uploads the pixels of a texture made awaiting them; false when it has them already, the image is
    /// not of its size or the backend it was made for is gone.
    bool setPixels(const Image& image);
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    TextureHandle getHandle() const { return handle_; }
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& p) { path_ = p; }

private:
    Texture2D() = default;
    TextureHandle handle_ = nullptr;
    uint64_t backendGeneration_ = 0;
    int width_ = 0, height_ = 0;
    bool awaitingPixels_ = false;
    std::string path_;
};

} // namespace engine
