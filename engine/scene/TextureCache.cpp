#include "engine/scene/TextureCache.h"

#include "engine/backend/ImageCodec.h"
#include "engine/backend/ImageHeader.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace engine {

namespace {

void logUndecodable(const std::string& file) {
    logOnce("cannot decode image " + file);
}

} // namespace

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second.get();
    std::optional<std::string> bytes = FileUtils::getInstance()->getContents(file);
    if (!bytes) {
        logOnce("missing image " + file);
        return nullptr;
    }
    if (decodeWhenDrawn_) return addWaiting(file, std::move(*bytes));
    Image img = decodeImage(*bytes, ImageUse::Texture);
    if (img.empty()) logUndecodable(file);
    return upload(file, img);
}

Texture2D* TextureCache::addWaiting(const std::string& file, std::string bytes) {
    // The decoder refuses exactly what the header refuses, so this answers as decoding at once would,
    // barring bytes damaged past their header.
    const std::optional<ImageHeader> h = readImageHeader(bytes);
    if (!h || !h->fitsTheDecoder()) {
        logUndecodable(file);
        return nullptr;
    }
    Texture2D* t = keep(file, Texture2D::createAwaitingPixels(int(h->width), int(h->height)));
    if (t) waiting_.push_back({Ptr<Texture2D>::share(t), std::move(bytes)});
    return t;
}

void TextureCache::uploadWaitingNow() {
    std::vector<Waiting> waiting = std::move(waiting_);
    waiting_.clear();
    std::vector<std::optional<std::string>> bytes;
    bytes.reserve(waiting.size());
    for (Waiting& w : waiting)
        bytes.emplace_back(std::move(w.bytes));
    // The same stream as a launch's decoding: the same order of uploads and the same bound on memory.
    DecodeStream stream(std::move(bytes));
    size_t i = 0;
    Image image;
    while (stream.next(i, image)) {
        Texture2D& t = *waiting[i].texture;
        if (t.setPixels(image)) continue;
        // Bytes damaged past their header, found only now: the texture shows nothing rather than the
        // bare colour of its quads.
        logUndecodable(t.getPath());
        Image clear;
        clear.width = t.getPixelsWide();
        clear.height = t.getPixelsHigh();
        clear.rgba.assign(size_t(clear.width) * size_t(clear.height) * 4, 0);
        t.setPixels(clear);
    }
}

Texture2D* TextureCache::upload(const std::string& file, const Image& image) {
    if (image.empty()) return nullptr;
    return keep(file, Texture2D::createWithImage(image));
}

Texture2D* TextureCache::keep(const std::string& file, Ptr<Texture2D> texture) {
    if (!texture) return nullptr;
    texture->setPath(file);
    textures_[file] = texture;
    return texture.get();
}

void TextureCache::prefetchImages(const std::vector<std::string>& files) {
    if (prefetch_ || decodeWhenDrawn_) return;
    Prefetch p;
    for (const std::string& f : files)
        if (!textures_.count(f) && std::find(p.files.begin(), p.files.end(), f) == p.files.end())
            p.files.push_back(f);
    if (p.files.empty()) return;
    // Reading is quick and FileUtils belongs to this thread; only the decoding, which dominates start-up,
    // goes to the workers.
    std::vector<std::optional<std::string>> bytes(p.files.size());
    for (size_t i = 0; i < p.files.size(); ++i) {
        bytes[i] = FileUtils::getInstance()->getContents(p.files[i]);
        p.read.push_back(bytes[i].has_value());
        if (!bytes[i]) logOnce("missing image " + p.files[i]);
    }
    p.stream = std::make_unique<DecodeStream>(std::move(bytes));
    prefetch_ = std::move(p);
}

void TextureCache::finishPrefetch() {
    if (!prefetch_) return;
    Prefetch p = std::move(*prefetch_);
    prefetch_.reset();
    // This thread holds the renderer: each image is uploaded as soon as the stream hands it out (largest
    // first, which keeps start-up's peak low); nothing else depends on that order.
    std::vector<size_t> undecodable;
    size_t i = 0;
    Image image;
    for (;;) {
        // Made while this thread would only wait for the pixels: the upload then only copies them in.
        // Making the largest atlas's texture took two thirds of its upload, and the images decoded beside
        // it wait for that upload before their workers may go on.
        Ptr<Texture2D> ahead;
        size_t aheadIndex = 0;
        int width = 0, height = 0;
        if (p.stream->upcoming(aheadIndex, width, height)) {
            ahead = Texture2D::createAwaitingPixels(width, height);
            if (ahead && !ahead->reserveStorage()) ahead = nullptr;
        }
        if (!p.stream->next(i, image)) break;
        if (image.empty()) {
            if (p.read[i]) undecodable.push_back(i);
        } else if (ahead && aheadIndex == i && ahead->setPixels(image)) {
            keep(p.files[i], std::move(ahead));
        } else {
            upload(p.files[i], image);
        }
        image = {};
        ahead = nullptr;
        p.stream->release();
    }
    std::sort(undecodable.begin(), undecodable.end());
    for (size_t u : undecodable)
        logOnce("cannot decode image " + p.files[u]);
}

void TextureCache::preloadImages(const std::vector<std::string>& files) {
    if (decodeWhenDrawn_) {
        finishPrefetch();
        for (const std::string& f : files)
            addImage(f);
        return;
    }
    prefetchImages(files);
    finishPrefetch();
    // Files an earlier prefetch did not name.
    prefetchImages(files);
    finishPrefetch();
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() {
    prefetch_.reset();
    removeUploadedTextures();
}

void TextureCache::removeUploadedTextures() {
    waiting_.clear();
    textures_.clear();
}

size_t TextureCache::totalBytes() const {
    size_t n = 0;
    for (auto& [k, t] : textures_)
        n += size_t(t->getPixelsWide()) * size_t(t->getPixelsHigh()) * 4;
    return n;
}

} // namespace engine
