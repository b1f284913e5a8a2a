#include "engine/scene/TextureCache.h"

#include "engine/backend/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second.get();
    auto bytes = FileUtils::getInstance()->getContents(file);
    if (!bytes) {
        logOnce("missing image " + file);
        return nullptr;
    }
    Image img = decodeImage(*bytes);
    if (img.empty()) {
        logOnce("cannot decode image " + file);
        return nullptr;
    }
    Ptr<Texture2D> t = Texture2D::createWithImage(img);
    if (!t) return nullptr;
    t->setPath(file);
    textures_[file] = t;
    return t.get();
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
