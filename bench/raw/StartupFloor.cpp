// The start-up floor as a whole process: what any SDL program must do to show the game's first frame,
// with nothing of ours in between. It decodes the same atlas files on the same number of threads,
// uploads each as soon as it is decoded, opens the audio device beside the decoding (closing it on that
// thread when it fails, as the game does), creates the window and renderer (or the off-screen target),
// draws one frame (one tinted picture over all of it, as the game's first frame is its tinted sky) and
// presents it; headless, it writes that frame as a PNG, as the game's first frame there is a screenshot,
// with the game's own PNG writer (libpng at its fastest level and one row filter): SDL_image's writer
// takes four times as long, and a floor that wrote its file slower than the game would flatter it.
//
//   brumblet_startup_floor [--headless] [--shot FILE] --threads N IMAGE...
#include "engine/backend/PngEncoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

SDL_Surface* decode(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

} // namespace

int main(int argc, char** argv) {
    bool headless = false;
    size_t threads = 1;
    std::string shot = "/dev/null";
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless")
            headless = true;
        else if (a == "--threads" && i + 1 < argc)
            threads = std::max(1, std::atoi(argv[++i]));
        else if (a == "--shot" && i + 1 < argc)
            shot = argv[++i];
        else
            files.push_back(a);
    }
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS | (headless ? 0 : SDL_INIT_VIDEO)) != 0) return 1;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // The first frame waits until the device is open or known to be missing, not for the closing after.
    std::promise<void> audioKnown;
    std::future<void> audioReady = audioKnown.get_future();
    std::thread audio;
    if (headless) {
        audioKnown.set_value();
    } else {
        audio = std::thread([&audioKnown] {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return audioKnown.set_value();
            Mix_Init(MIX_INIT_MP3);
            const bool open = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
            audioKnown.set_value();
            if (!open) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        });
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<SDL_Surface*> decoded;
    size_t next = 0;
    std::vector<std::thread> workers;
    for (size_t w = 0; w < std::min(threads, files.size()); ++w)
        workers.emplace_back([&] {
            for (;;) {
                std::unique_lock lock(mutex);
                if (next == files.size()) return;
                const std::string& path = files[next++];
                lock.unlock();
                SDL_Surface* s = decode(path);
                lock.lock();
                decoded.push_back(s);
                changed.notify_one();
            }
        });

    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (headless) {
        target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(target);
    } else {
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window)
            renderer = SDL_CreateRenderer(window, -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                              SDL_RENDERER_PRESENTVSYNC);
    }
    if (!renderer) return 1;
    std::vector<SDL_Texture*> textures;
    for (size_t uploaded = 0; uploaded < files.size(); ++uploaded) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !decoded.empty(); });
        SDL_Surface* s = decoded.front();
        decoded.pop_front();
        lock.unlock();
        if (!s) continue;
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
        SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch);
        SDL_FreeSurface(s);
        textures.push_back(t);
    }
    for (auto& w : workers)
        w.join();
    audioReady.wait();

    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // One picture over the whole frame: the frame's content is not what start-up is about. It is tinted,
    // as the sky that fills the game's first frame is, because on the software target a tinted copy costs
    // about ten times a plain one. Copied without blending, the cheapest way to draw a tinted picture.
    if (!textures.empty()) {
        SDL_SetTextureColorMod(textures.front(), 207, 253, 242);
        SDL_RenderCopy(renderer, textures.front(), nullptr, nullptr);
    }
    SDL_RenderPresent(renderer);
    if (headless) {
        SDL_RWops* out = SDL_RWFromFile(shot.c_str(), "wb");
        if (!out || engine::encodePng(target, out) != 0) return 1;
        SDL_RWclose(out);
    }
    std::printf("%zu textures\n", textures.size());
    if (audio.joinable()) audio.join();
    return 0;
}
