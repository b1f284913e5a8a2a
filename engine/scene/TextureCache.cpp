#include "engine/scene/TextureCache.h"

#include "engine/backend/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

namespace engine {

namespace {

// Enough to take most of the decoding time off start-up, few enough to keep the decoded images that wait
// for their upload small next to the textures themselves.
constexpr size_t kMaxParallelDecodes = 4;

// Reads and decodes one image file; an empty image (with one log line) when it is missing or unreadable.
Image loadImageFile(const std::string& file) {
    auto bytes = FileUtils::getInstance()->getContents(file);
    if (!bytes) {
        logOnce("missing image " + file);
        return {};
    }
    Image img = decodeImage(*bytes);
    if (img.empty()) logOnce("cannot decode image " + file);
    return img;
}

} // namespace

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second.get();
    return upload(file, loadImageFile(file));
}

Texture2D* TextureCache::upload(const std::string& file, const Image& image) {
    if (image.empty()) return nullptr;
    Ptr<Texture2D> t = Texture2D::createWithImage(image);
    if (!t) return nullptr;
    t->setPath(file);
    textures_[file] = t;
    return t.get();
}

void TextureCache::preloadImages(const std::vector<std::string>& files) {
    std::vector<std::string> todo;
    for (const std::string& f : files)
        if (!textures_.count(f) && std::find(todo.begin(), todo.end(), f) == todo.end()) todo.push_back(f);
    // Decoding dominates start-up and each file is independent, so only the decoding runs on several
    // threads; reading, logging and uploading stay on this thread, where the renderer lives, in list order.
    std::vector<std::optional<std::string>> bytes(todo.size());
    for (size_t i = 0; i < todo.size(); ++i) {
        bytes[i] = FileUtils::getInstance()->getContents(todo[i]);
        if (!bytes[i]) logOnce("missing image " + todo[i]);
    }
    // A few files at a time: every decoded image waiting for its upload is resident memory.
    const size_t batch = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMaxParallelDecodes);
    for (size_t start = 0; start < todo.size(); start += batch) {
        const size_t end = std::min(todo.size(), start + batch);
        std::vector<Image> images(end - start);
        std::vector<std::thread> pool;
        for (size_t i = start + 1; i < end; ++i)
            if (bytes[i]) pool.emplace_back([&, i] { images[i - start] = decodeImage(*bytes[i]); });
        if (bytes[start]) images[0] = decodeImage(*bytes[start]);
        for (auto& t : pool)
            t.join();
        for (size_t i = start; i < end; ++i) {
            const bool read = bytes[i].has_value();
            bytes[i].reset();
            Image& image = images[i - start];
            if (read && image.empty()) logOnce("cannot decode image " + todo[i]);
            if (!image.empty()) upload(todo[i], image);
            image = {};
        }
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

size_t TextureCache::totalBytes() const {
    size_t n = 0;
    for (auto& [k, t] : textures_)
        n += size_t(t->getPixelsWide()) * size_t(t->getPixelsHigh()) * 4;
    return n;
}

} // namespace engine
