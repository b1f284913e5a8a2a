// Picture files through the texture cache: read, decode, upload.
#include "FuzzSupport.h"

#include "engine/scene/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUpEngine();
    const std::string path = fuzzsupport::writeInput("picture.png", data, size);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    cache->addImage(path);
    cache->removeAllTextures();
    return 0;
}
