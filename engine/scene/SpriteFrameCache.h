#pragma once
#include "engine/base/Value.h"
#include "engine/scene/SpriteFrame.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Frames by name from atlas property lists (see assets/README.md for the format).
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    /// Loads an atlas; returns false (with a log line) when the list or its texture is missing.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// Loads several atlases, decoding their textures in parallel; false when any of them failed.
    bool addSpriteFramesWithFiles(const std::vector<std::string>& plists);
    /// Reads the atlases' lists and starts decoding their textures in the background, so that a later
    /// addSpriteFramesWithFiles() of them only waits for what is still decoding.
    void prefetchAtlases(const std::vector<std::string>& plists);
    void addSpriteFrame(Lent<SpriteFrame> frame, const std::string& name);
    /// The frame, or null when unknown.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool isAtlasLoaded(const std::string& plist) const;
    size_t frameCount() const { return frames_.size(); }
    /// Forgets every frame and every list read ahead.
    void removeAll();
    /// Forgets the frames (they point into textures) but keeps the lists a prefetch read ahead.
    void removeLoadedFrames();

private:
    bool addFromDictionary(const std::string& plist, const ValueMap& root);
    std::unordered_map<std::string, Ptr<SpriteFrame>> frames_;
    std::vector<std::string> loaded_;
    /// Lists read by a prefetch, waiting for their frames to be registered.
    std::unordered_map<std::string, ValueMap> prefetched_;
};

} // namespace engine
