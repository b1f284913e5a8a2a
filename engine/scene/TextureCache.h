#pragma once
#include "engine/scene/DecodeStream.h"
#include "engine/scene/Texture2D.h"

#include <memory>
#include <optional>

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
    /// Decodes the files not yet cached on several threads, uploading each as soon as it is decoded.
    void preloadImages(const std::vector<std::string>& files);
    /// Starts decoding the files on worker threads and returns at once (before a renderer exists, say);
    /// the next preloadImages() uploads them. Does nothing while an earlier prefetch is pending.
    void prefetchImages(const std::vector<std::string>& files);
    Texture2D* getTextureForKey(const std::string& file) const;
    /// Drops every texture and any prefetch under way.
    void removeAllTextures();
    /// Drops the textures made so far but lets a prefetch under way go on: its images are not uploaded
    /// yet, so they belong to whichever backend is installed when they are asked for.
    void removeUploadedTextures();
    /// Sum of decoded sizes in bytes (for memory budgets).
    size_t totalBytes() const;

private:
    struct Prefetch {
        std::vector<std::string> files;
        std::vector<bool> read;
        std::unique_ptr<DecodeStream> stream;
    };
    Texture2D* upload(const std::string& file, const Image& image);
    /// Uploads every image of the pending prefetch as it is decoded.
    void finishPrefetch();
    std::unordered_map<std::string, Ptr<Texture2D>> textures_;
    std::optional<Prefetch> prefetch_;
};

} // namespace engine
