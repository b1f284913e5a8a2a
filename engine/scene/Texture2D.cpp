/*
 * Creates textures in the current render backend, either from pixels at hand or in two stages:
 * createAwaitingPixels fixes the size and setPixels delivers the image later, with reserveStorage
 * as an optional step between. Each texture records the backend generation it was made under, and
 * the later steps and the destructor use its handle only while that generation is current.
 */
#include "engine/scene/Texture2D.h"

#include "engine/runtime/Director.h"

#include <vector>

namespace engine {

Ptr<Texture2D> Texture2D::createWithImage(const Image& image, bool renderTarget) {
    Director* d = Director::getInstance();
    RenderBackend* b = d->getRenderBackend();
    if (!b || image.empty()) return nullptr;
    TextureHandle h = b->createTexture(image.width, image.height, image.rgba.data(), renderTarget);
    if (!h) return nullptr;
    // Made only once the backend has given a handle, so a failed upload yields null rather than a
    // texture without one.
    auto t = Ptr<Texture2D>::adopt(new Texture2D());
    t->handle_ = h;
    t->backendGeneration_ = d->getBackendGeneration();
    t->width_ = image.width;
    t->height_ = image.height;
    return t;
}

Ptr<Texture2D> Texture2D::createRenderTarget(int width, int height) {
    // A side from outside input (a node's content size) must not ask for gigabytes of pixels.
    constexpr int kMaxSide = 8192;
    // Checked before the pixels are allocated: the largest size let through, 8192 by 8192 at 4
    // bytes a pixel, takes 256 MiB.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    return createWithImage(img, true);
}

Ptr<Texture2D> Texture2D::createAwaitingPixels(int width, int height) {
    Director* d = Director::getInstance();
    if (!d->getRenderBackend() || width <= 0 || height <= 0) return nullptr;
    auto t = Ptr<Texture2D>::adopt(new Texture2D());
    t->backendGeneration_ = d->getBackendGeneration();
    t->width_ = width;
    t->height_ = height;
    t->awaitingPixels_ = true;
    return t;
}

bool Texture2D::reserveStorage() {
    Director* d = Director::getInstance();
    RenderBackend* b = d->getRenderBackend();
    if (handle_ || !awaitingPixels_ || !b || d->getBackendGeneration() != backendGeneration_) return false;
    // awaitingPixels_ stays true, so setPixels still accepts the image; if this fails, setPixels
    // creates the texture itself.
    handle_ = b->createTexture(width_, height_, nullptr, false);
    return handle_ != nullptr;
}

bool Texture2D::setPixels(const Image& image) {
    Director* d = Director::getInstance();
    RenderBackend* b = d->getRenderBackend();
    // The byte count must match exactly as well: a 4 by 2 texture takes 32 bytes.
    if (!awaitingPixels_ || !b || d->getBackendGeneration() != backendGeneration_ || image.width != width_ ||
        image.height != height_ || image.rgba.size() != size_t(width_) * size_t(height_) * 4)
        return false;
    if (handle_)
        b->updateTexture(handle_, width_, height_, image.rgba.data());
    else
        handle_ = b->createTexture(width_, height_, image.rgba.data(), false);
    // A failed creation leaves the texture awaiting, so setPixels can be tried again; after a
    // success further calls return false.
    awaitingPixels_ = handle_ == nullptr;
    return handle_ != nullptr;
}

Texture2D::~Texture2D() {
    // A texture may outlive a backend that was swapped out; its handle died with that backend.
    Director* d = Director::peekInstance();
    if (handle_ && d && d->getRenderBackend() && d->getBackendGeneration() == backendGeneration_)
        d->getRenderBackend()->destroyTexture(handle_);
}

} // namespace engine
