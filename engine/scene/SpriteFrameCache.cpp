/*
 * Keeps named sprite frames from atlases in one shared map. An atlas can be added directly, or
 * first parsed into prefetched_ and turned into frames later; both ways end in addFromDictionary,
 * which checks the frames against the texture and records the plist in loaded_. That list is what
 * keeps an atlas from being registered twice.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/scene/TextureCache.h"
#include "engine/services/PlistReader.h"

#include <algorithm>

namespace engine {

namespace {

// An empty result is treated by the callers as an atlas without a texture.
std::string textureNameOf(const ValueMap& atlas) {
    return valueAt(valueAt(atlas, "metadata").asValueMap(), "textureFileName").asString();
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (isAtlasLoaded(plist)) return true;
    return addFromDictionary(plist, readPlistDictionary(plist));
}

void SpriteFrameCache::prefetchAtlases(const std::vector<std::string>& plists) {
    std::vector<std::string> textures;
    for (const std::string& plist : plists) {
        // Skips atlases already registered or already parsed, so a plist repeated in the list is
        // read once.
        if (isAtlasLoaded(plist) || prefetched_.count(plist)) continue;
        ValueMap root = readPlistDictionary(plist);
        const std::string name = textureNameOf(root);
        if (!name.empty()) textures.push_back(name);
        // Stored even without a texture name, so that adding it later logs the problem and reports
        // failure.
        prefetched_.emplace(plist, std::move(root));
    }
    TextureCache::getInstance()->prefetchImages(textures);
}

bool SpriteFrameCache::addSpriteFramesWithFiles(const std::vector<std::string>& plists) {
    // Parses whatever is neither loaded nor prefetched yet, so the loops below find a dictionary
    // for each atlas still to be added.
    prefetchAtlases(plists);
    std::vector<std::string> textures;
    for (const std::string& plist : plists)
        if (auto it = prefetched_.find(plist); it != prefetched_.end()) {
            const std::string name = textureNameOf(it->second);
            if (!name.empty()) textures.push_back(name);
        }
    TextureCache::getInstance()->preloadImages(textures);
    // Frames are registered in list order, whatever order the textures arrived in.
    bool all = true;
    for (const std::string& plist : plists) {
        if (isAtlasLoaded(plist)) continue;
        auto it = prefetched_.find(plist);
        if (it == prefetched_.end()) continue;
        // The call stands left of && so that one failed atlas does not keep the later ones from
        // being added.
        all = addFromDictionary(plist, it->second) && all;
        // Dropped after a failure too, so a later call reads the plist again.
        prefetched_.erase(it);
    }
    return all;
}

bool SpriteFrameCache::addFromDictionary(const std::string& plist, const ValueMap& root) {
    const ValueMap& frames = valueAt(root, "frames").asValueMap();
    const std::string textureName = textureNameOf(root);
    if (frames.empty() || textureName.empty()) {
        log("atlas " + plist + " has no frames or no texture");
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(textureName);
    if (!texture) return false;
    for (const auto& [name, v] : frames) {
        const ValueMap& f = v.asValueMap();
        Rect r(valueAt(f, "x").asFloat(), valueAt(f, "y").asFloat(), valueAt(f, "width").asFloat(),
               valueAt(f, "height").asFloat());
        // Written so that NaN fails every test: a frame must lie wholly on its texture.
        const bool onTexture = r.origin.x >= 0 && r.origin.y >= 0 && r.size.width > 0 && r.size.height > 0 &&
                               r.getMaxX() <= float(texture->getPixelsWide()) &&
                               r.getMaxY() <= float(texture->getPixelsHigh());
        // Only the bad frame is skipped; the atlas still counts as loaded. On a 256-pixel-wide
        // texture, x 240 with width 32 ends at 272 and is rejected.
        if (!onTexture) {
            log("atlas " + plist + ": frame " + name + " lies outside its texture");
            continue;
        }
        // A later frame with the same name replaces the earlier one in the map; sprites already
        // showing the old frame hold their own reference to it.
        frames_[name] = SpriteFrame::create(texture, r, name);
    }
    // Reached only once the texture is available, so an atlas that failed earlier can be tried
    // again.
    loaded_.push_back(plist);
    return true;
}

void SpriteFrameCache::addSpriteFrame(Lent<SpriteFrame> frame, const std::string& name) {
    frames_[name] = Ptr<SpriteFrame>::share(frame);
}

// The cache keeps ownership: a caller that needs the frame beyond its removal or replacement must
// share it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

bool SpriteFrameCache::isAtlasLoaded(const std::string& plist) const {
    return std::find(loaded_.begin(), loaded_.end(), plist) != loaded_.end();
}

void SpriteFrameCache::removeAll() {
    removeLoadedFrames();
    prefetched_.clear();
}

// Both are cleared together: a plist left in loaded_ would make addSpriteFramesWithFile report
// success without restoring its frames. Parsed dictionaries in prefetched_ stay usable, unlike
// after removeAll().
void SpriteFrameCache::removeLoadedFrames() {
    frames_.clear();
    loaded_.clear();
}

} // namespace engine
