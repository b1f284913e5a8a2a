// Atlas property lists through the frame cache, with the shipped textures on the search paths.
#include "FuzzSupport.h"

#include "engine/scene/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUpEngine();
    const std::string path = fuzzsupport::writeInput("atlas.plist", data, size);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(path);
    cache->removeAll();
    return 0;
}
