// Process-wide start and end of SDL, and the stop signals.
#include "engine/backend/Platform.h"
#include "engine/base/Log.h"

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void onStopSignal(int) {
    gStopSignal = 1;
}

bool isStandInDriver(const char* driver) {
    return driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
}

/// SDL quietly falls back to a driver that shows nothing when no display answers; a player would see
/// nothing and the program would run on unseen.
bool videoDriverShowsAWindow() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!isStandInDriver(driver) || (asked && std::string(asked) == driver)) return true;
    log("no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY names a usable display "
        "(DISPLAY=" +
        std::string(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "") + ", WAYLAND_DISPLAY=" +
        std::string(std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "") +
        "); use --headless to run without a window");
    return false;
}

} // namespace

bool initPlatform(bool withVideo) {
    // Our own handlers end the run through the same clean path as a closed window, headless too, where
    // SDL's would only queue a quit event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Uint32 flags =
        SDL_INIT_TIMER | SDL_INIT_EVENTS | (withVideo ? SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER : 0);
    if (SDL_Init(flags) != 0) {
        log(std::string(withVideo ? "cannot open a window (is DISPLAY or WAYLAND_DISPLAY set?): "
                                  : "cannot start SDL: ") +
            SDL_GetError());
        return false;
    }
    // SDL detects CPU features lazily and not safely against a race: decoder and audio threads would
    // otherwise be the first to ask, and a lost race leaves the mixer without its sample converters.
    (void)SDL_GetCPUCount();
    (void)SDL_HasSSE2();
    (void)SDL_GetCPUCacheLineSize();
    (void)SDL_SIMDGetAlignment();
    if (withVideo && !videoDriverShowsAWindow()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return false;
    }
    return true;
}

void shutdownPlatform() {
    SDL_Quit();
}

void catchStopSignals() {
    // Called again by each run: a signal that arrived earlier in start-up stays noted, so it still ends
    // the run that follows.
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stopSignalled() {
    return gStopSignal != 0;
}

std::string executableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string folder = base;
    SDL_free(base);
    return folder;
}

} // namespace engine
