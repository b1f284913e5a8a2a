// Loaded into a program with LD_PRELOAD, it notes when the program's first SDL_RenderPresent returns:
// the moment a player sees the first frame, measured the same way for the game and for its floor.
// The monotonic time in nanoseconds goes to the file named by BRUMBLET_FIRST_PRESENT_FILE.
#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static std::atomic<bool> seen{false};
    real(renderer);
    if (seen.exchange(true)) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* file = std::getenv("BRUMBLET_FIRST_PRESENT_FILE");
    if (FILE* out = file ? std::fopen(file, "w") : nullptr) {
        std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(out);
    }
}
