#pragma once
#include "engine/scene/Texture2D.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Decodes image files once and keeps their textures for the life of the backend.
class TextureCache {
public:
    static TextureCache* getInstance();
    /// The texture of an image file on the search paths, or null (with one log line) when missing.
    Texture2D* addImage(const std::string& file);
    /// Decodes the files not yet cached on several threads, then uploads them in list order.
    void preloadImages(const std::vector<std::string>& files);
    Texture2D* getTextureForKey(const std::string& file) const;
    void removeAllTextures();
    /// Sum of decoded sizes in bytes (for memory budgets).
    size_t totalBytes() const;

private:
    Texture2D* upload(const std::string& file, const Image& image);
    std::unordered_map<std::string, Ptr<Texture2D>> textures_;
};

} // namespace engine
