// The SDL renderer behind every target: a window (accelerated or software) and an off-screen surface.
#include "engine/backend/Platform.h"
#include "engine/backend/RenderBackend.h"
#include "engine/backend/SdlInternal.h"
#include "engine/backend/SdlStandInFingers.h"
#include "engine/backend/TriangleSplit.h"
#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>

namespace engine {

// Our vertex is laid out exactly like SDL's, so batches go to SDL without a copy.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

// SDL's software rasteriser works in fixed point and crashes on textured triangles whose corners lie
// some 1e5 pixels out; nothing the game draws comes near this bound, which is clean under random tests.
constexpr float kMaxCoordinate = 16384;

/// A vertex coordinate inside +-kMaxCoordinate; NaN goes off-screen to the lower bound.
float keptInRange(float c) {
    if (std::isnan(c)) return -kMaxCoordinate;
    return std::clamp(c, -kMaxCoordinate, kMaxCoordinate);
}

SDL_BlendMode toSdl(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

class SdlRendererBase : public WindowBackend {
public:
    ~SdlRendererBase() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
    }

    TextureHandle createTexture(int width, int height, const uint8_t* rgba, bool renderTarget) override {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           renderTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC,
                                           width, height);
        if (!t) {
            log(std::string("cannot create a texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        if (renderTarget) {
            SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
            SDL_SetRenderTarget(renderer_, t);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
            backToTarget(previous);
        } else if (rgba) {
            SDL_UpdateTexture(t, nullptr, rgba, width * 4);
        }
        return t;
    }

    void destroyTexture(TextureHandle texture) override {
        if (texture) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture));
    }

    void updateTexture(TextureHandle texture, int width, int height, const uint8_t* rgba) override {
        if (!texture || !rgba) return;
        const SDL_Rect all{0, 0, width, height};
        if (SDL_UpdateTexture(static_cast<SDL_Texture*>(texture), &all, rgba, width * 4) != 0)
            log(std::string("cannot update a texture: ") + SDL_GetError());
    }

    void getOutputSize(int& width, int& height) const override {
        if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) width = height = 0;
    }

    void setTarget(TextureHandle texture) override { backToTarget(static_cast<SDL_Texture*>(texture)); }

    void clear(Color4B c) override {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer_);
    }

    void setClip(int x, int y, int w, int h) override {
        SDL_Rect r{x, y, w, h};
        SDL_RenderSetClipRect(renderer_, &r);
    }

    void clearClip() override { SDL_RenderSetClipRect(renderer_, nullptr); }

    void drawTriangles(TextureHandle texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override {
        auto* t = static_cast<SDL_Texture*>(texture);
        if (t) {
            SDL_SetTextureBlendMode(t, toSdl(blend));
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, toSdl(blend));
        }
        const Vertex* submit = vertices;
        int texW = 0, texH = 0;
        if (snapToPixels_ && t && SDL_QueryTexture(t, nullptr, nullptr, &texW, &texH) == 0 &&
            splitOverflowingTriangles(vertices, vertexCount, indices, indexCount, texW, texH, split_,
                                      splitIndices_)) {
            submit = split_.data();
            vertexCount = static_cast<int>(split_.size());
            indices = splitIndices_.data();
            indexCount = static_cast<int>(splitIndices_.size());
        }
        const bool runaway = std::any_of(submit, submit + vertexCount, [](const Vertex& v) {
            return !(std::fabs(v.x) <= kMaxCoordinate) || !(std::fabs(v.y) <= kMaxCoordinate);
        });
        if (snapToPixels_ || runaway) {
            snapped_.assign(submit, submit + vertexCount);
            for (Vertex& v : snapped_) {
                v.x = keptInRange(v.x);
                v.y = keptInRange(v.y);
                // SDL's software renderer cuts fractional quad edges off, leaving hairline seams between
                // neighbours; snapping corners to whole pixels makes shared edges land on the same pixel.
                if (snapToPixels_) {
                    v.x = std::round(v.x);
                    v.y = std::round(v.y);
                }
            }
            submit = snapped_.data();
        }
        SDL_RenderGeometry(renderer_, t, reinterpret_cast<const SDL_Vertex*>(submit), vertexCount, indices,
                           indexCount);
    }

    Image readPixels() override {
        Image img;
        // A render target may be larger than the window: size the buffer from what is being read.
        if (SDL_Texture* target = SDL_GetRenderTarget(renderer_))
            SDL_QueryTexture(target, nullptr, nullptr, &img.width, &img.height);
        else
            getOutputSize(img.width, img.height);
        if (img.empty()) return img;
        img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(),
                                 img.width * 4) != 0) {
            log(std::string("cannot read pixels: ") + SDL_GetError());
            return {};
        }
        return img;
    }

    void present() override { SDL_RenderPresent(renderer_); }

    void pollEvents(std::vector<PlatformEvent>&) override {}

    SDL_Renderer* sdlRenderer() const { return renderer_; }

    /// Draws into the texture, or the screen with null. Back on the screen SDL restores the viewport it
    /// saved when it left it, which is stale after a resize it was not told of: the screen's viewport is
    /// always the whole output.
    void backToTarget(SDL_Texture* texture) {
        SDL_SetRenderTarget(renderer_, texture);
        if (!texture) SDL_RenderSetViewport(renderer_, nullptr);
    }
    bool snapsToPixels() const { return snapToPixels_; }

protected:
    SDL_Renderer* renderer_ = nullptr;
    /// Set for SDL's software renderer, which truncates fractional edges.
    bool snapToPixels_ = false;

private:
    std::vector<Vertex> snapped_;
    std::vector<Vertex> split_;
    std::vector<int> splitIndices_;
};

class OffscreenBackend : public SdlRendererBase {
public:
    bool open(int width, int height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface_) return false;
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) return false;
        snapToPixels_ = true;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return true;
    }
    ~OffscreenBackend() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (surface_) SDL_FreeSurface(surface_);
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// At most this share of the usable screen for a new window.
constexpr double kUsableShare = 0.9;

class SdlWindowBackend : public SdlRendererBase {
public:
    bool open(const char* title, int width, int height, bool vsync, bool software) {
        // Naming a driver turns SDL's batching off unless it is asked for again.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        if (software) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        // The first window fits the screen it opens on, within its usable part (panels and docks
        // excluded), keeping the asked-for shape.
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            const double fit =
                std::min({1.0, kUsableShare * usable.h / height, kUsableShare * usable.w / width});
            width = std::max(16, int(width * fit));
            height = std::max(16, int(height * fit));
            x = usable.x + (usable.w - width) / 2;
            y = usable.y + (usable.h - height) / 2;
        }
        window_ =
            SDL_CreateWindow(title, x, y, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            log(std::string("cannot open a window: ") + SDL_GetError());
            return false;
        }
        Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        flags |= software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (!renderer_ && !software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
        if (!renderer_) {
            log(std::string("cannot create a renderer: ") + SDL_GetError());
            return false;
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info{};
        snapToPixels_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        fingers_.openConnectedControllers();
        return true;
    }
    ~SdlWindowBackend() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);
    }

    void pollEvents(std::vector<PlatformEvent>& out) override {
        SDL_Event e;
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        getOutputSize(ow, oh);
        // A size change is not always announced (a fullscreen switch before the first frame, some window
        // managers): any change in drawable size re-fits the frame.
        if (ow != lastOutputW_ || oh != lastOutputH_) {
            lastOutputW_ = ow;
            lastOutputH_ = oh;
            out.push_back(PlatformEvent{PlatformEvent::Type::Resized});
        }
        // Mouse positions are in window points; the renderer draws in drawable pixels (HiDPI).
        const float sx = ww > 0 ? float(ow) / float(ww) : 1, sy = wh > 0 ? float(oh) / float(wh) : 1;
        while (SDL_PollEvent(&e)) {
            PlatformEvent pe{PlatformEvent::Type::Quit};
            switch (e.type) {
            case SDL_QUIT:
                out.push_back(pe);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // A touch that SDL also reports as a mouse click counts once, as the touch.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                pe.type = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::Type::PointerDown
                                                        : PlatformEvent::Type::PointerUp;
                pe.x = float(e.button.x) * sx;
                pe.y = float(e.button.y) * sy;
                out.push_back(pe);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
                pe.type = PlatformEvent::Type::PointerMove;
                pe.x = float(e.motion.x) * sx;
                pe.y = float(e.motion.y) * sy;
                out.push_back(pe);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                pe.type = e.type == SDL_FINGERDOWN ? PlatformEvent::Type::PointerDown
                          : e.type == SDL_FINGERUP ? PlatformEvent::Type::PointerUp
                                                   : PlatformEvent::Type::PointerMove;
                pe.pointerId = 1 + static_cast<int>(e.tfinger.fingerId & 0xffff);
                pe.x = e.tfinger.x * float(ow);
                pe.y = e.tfinger.y * float(oh);
                out.push_back(pe);
                break;
            case SDL_KEYDOWN:
                if (isFullscreenToggle(e)) toggleFullscreen();
                fingers_.handle(e, out);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    pe.type = PlatformEvent::Type::Background;
                    out.push_back(pe);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    pe.type = PlatformEvent::Type::Foreground;
                    out.push_back(pe);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    pe.type = PlatformEvent::Type::Resized;
                    out.push_back(pe);
                    break;
                default:
                    break;
                }
                break;
            default:
                fingers_.handle(e, out);
                break;
            }
        }
    }

    void setFullscreen(bool on) override {
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            log(std::string("cannot change fullscreen: ") + SDL_GetError());
    }
    void getWindowSize(int& width, int& height) const override {
        SDL_GetWindowSize(window_, &width, &height);
    }
    void setIcon(const Image& icon) override {
        if (icon.empty()) return;
        // SDL copies the pixels into the window's property, so the surface can go at once.
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width,
                                               icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!s) {
            log(std::string("cannot make the window icon: ") + SDL_GetError());
            return;
        }
        SDL_SetWindowIcon(window_, s);
        SDL_FreeSurface(s);
    }
    bool isFullscreen() const override {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    }

private:
    static bool isFullscreenToggle(const SDL_Event& e) {
        if (e.key.repeat) return false;
        const SDL_Keycode k = e.key.keysym.sym;
        return k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
    }
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }

    SDL_Window* window_ = nullptr;
    SdlStandInFingers fingers_;
    int lastOutputW_ = 0, lastOutputH_ = 0;
};

/// Accepts every call and draws nothing; it still hands out distinct texture handles.
class NullBackend : public WindowBackend {
public:
    NullBackend(int w, int h) : w_(w), h_(h) {}
    TextureHandle createTexture(int, int, const uint8_t*, bool) override {
        return reinterpret_cast<TextureHandle>(++nextHandle_);
    }
    void destroyTexture(TextureHandle) override {}
    void updateTexture(TextureHandle, int, int, const uint8_t*) override {}
    void getOutputSize(int& width, int& height) const override {
        width = w_;
        height = h_;
    }
    void setTarget(TextureHandle) override {}
    void clear(Color4B) override {}
    void setClip(int, int, int, int) override {}
    void clearClip() override {}
    void drawTriangles(TextureHandle, BlendMode, const Vertex*, int, const int*, int) override {}
    Image readPixels() override {
        Image img;
        img.width = w_;
        img.height = h_;
        img.rgba.assign(static_cast<size_t>(w_) * h_ * 4, 0);
        return img;
    }
    void present() override {}
    void pollEvents(std::vector<PlatformEvent>&) override {}

private:
    int w_, h_;
    uintptr_t nextHandle_ = 0;
};

} // namespace

std::unique_ptr<WindowBackend> createWindowBackend(const char* title, int width, int height, bool vsync,
                                                   bool software) {
    auto b = std::make_unique<SdlWindowBackend>();
    if (!b->open(title, width, height, vsync, software)) return nullptr;
    return b;
}

std::unique_ptr<RenderBackend> createOffscreenBackend(int width, int height) {
    auto b = std::make_unique<OffscreenBackend>();
    if (!b->open(width, height)) {
        log(std::string("cannot create the off-screen renderer: ") + SDL_GetError());
        return nullptr;
    }
    return b;
}

std::unique_ptr<RenderBackend> createNullBackend(int width, int height) {
    return std::make_unique<NullBackend>(width, height);
}

SDL_Renderer* sdlRendererOf(RenderBackend& backend) {
    auto* sdl = dynamic_cast<SdlRendererBase*>(&backend);
    return sdl ? sdl->sdlRenderer() : nullptr;
}

bool sdlSnapsToPixels(RenderBackend& backend) {
    auto* sdl = dynamic_cast<SdlRendererBase*>(&backend);
    return sdl && sdl->snapsToPixels();
}

double platformNow() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void platformSleepUntil(double deadline) {
    // The system's sleep wakes up late by a varying amount, so sleep only up to a margin before the
    // deadline and yield the rest away. The margin follows the lateness actually seen, so a quiet machine
    // spends little time yielding and a busy one still wakes in time.
    thread_local double margin = 0.001;
    for (double left = deadline - platformNow(); left > margin; left = deadline - platformNow()) {
        const double asked = left - margin;
        const double before = platformNow();
        std::this_thread::sleep_for(std::chrono::duration<double>(asked));
        const double late = (platformNow() - before) - asked;
        margin = std::clamp(late > margin ? late * 1.25 : margin * 0.99 + late * 0.01, 0.0002, 0.004);
    }
    while (platformNow() < deadline)
        std::this_thread::yield();
}

} // namespace engine
