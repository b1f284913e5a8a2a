/*
 * Gives fuzz targets a headless engine and turns raw input into a file they can open by path. The
 * first use of the folder creates it and registers its removal at exit; engine setup makes it the
 * writable path, and each input written there replaces the previous one of the same name.
 */
#include "FuzzSupport.h"

#include "engine/backend/AudioDevice.h"
#include "engine/backend/RenderBackend.h"
#include "engine/runtime/Director.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fuzzsupport {

namespace {
void removeFolder();

std::string& folder() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static std::string* dir = [] {
        // Every input is written out once: in memory that costs microseconds, on a disk milliseconds.
        std::string templ =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm/brumblet-fuzz-XXXXXX" : "/tmp/brumblet-fuzz-XXXXXX";
        // mkdtemp fills in the X's in place, so templ holds the real name afterwards. On failure
        // the files go straight into /tmp/ and no removal is registered.
        if (!mkdtemp(templ.data())) return new std::string("/tmp/");
        std::atexit(removeFolder);
        return new std::string(templ + "/");
    }();
    return *dir;
}

void removeFolder() {
    std::error_code ec;
    // The name check keeps the /tmp/ fallback from ever being deleted as a whole.
    if (folder().find("/brumblet-fuzz-") != std::string::npos) std::filesystem::remove_all(folder(), ec);
}
} // namespace

void setUpEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    fu->setWritablePath(folder());
    fu->setAssetRoot(BRUMBLET_ASSET_DIR);
    fu->setSearchPaths({"res", "sound", "fonts", "image"});
    engine::AudioEngine::getInstance()->setDevice(engine::createNullAudioDevice());
    engine::Director* d = engine::Director::getInstance();
    d->setLanguageCode("en");
    d->setRenderBackend(engine::createOffscreenBackend(64, 96));
    d->setDesignResolutionSize(680.4f, 1209.6f);
}

std::string writeInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = folder() + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        // An empty input skips the write but still leaves an empty file.
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

} // namespace fuzzsupport
