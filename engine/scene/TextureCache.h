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
    /// When on, a file added later is only sized from its header and keeps its bytes; it is decoded and
    /// uploaded when anything is next drawn (uploadWaiting), so a run that draws nothing decodes nothing.
    /// Off (the default), files are decoded as they are added, and prefetched ahead of that.
    void setDecodeWhenDrawn(bool on) { decodeWhenDrawn_ = on; }
    /// Decodes and uploads every texture still awaiting its pixels, largest first. Whatever draws calls
    /// this before it reads texture handles.
    void uploadWaiting() {
        if (!waiting_.empty()) uploadWaitingNow();
    }
    /// How many textures are sized but not decoded yet.
    size_t waitingCount() const { return waiting_.size(); }

private:
    struct Prefetch {
        std::vector<std::string> files;
        std::vector<bool> read;
        std::unique_ptr<DecodeStream> stream;
    };
    struct Waiting {
        Ptr<Texture2D> texture;
        std::string bytes;
    };
    Texture2D* upload(const std::string& file, const Image& image);
    /// Caches a texture under the file's name; null for a null texture.
    Texture2D* keep(const std::string& file, Ptr<Texture2D> texture);
    /// The texture of an image whose decoding waits for the first draw; null when its header names no
    /// size the decoder takes.
    Texture2D* addWaiting(const std::string& file, std::string bytes);
    void uploadWaitingNow();
    /// Uploads every image of the pending prefetch as it is decoded.
    void finishPrefetch();
    std::unordered_map<std::string, Ptr<Texture2D>> textures_;
    std::optional<Prefetch> prefetch_;
    std::vector<Waiting> waiting_;
    bool decodeWhenDrawn_ = false;
};

} // namespace engine
