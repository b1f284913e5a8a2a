#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// One vertex of a batched quad, in target pixels (y grows downward, as the target's rows).
struct Vertex {
    float x, y;
    Color4B color;
    float u, v;
};

enum class BlendMode : uint8_t { Alpha, Additive };

/// Opaque texture owned by a backend.
using TextureHandle = void*;

/// What the engine needs from a renderer. One SDL implementation serves a window and an off-screen
/// software target; a discarding one isolates the engine's own cost in benchmarks.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Uploads RGBA pixels; a render target can also be drawn into.
    virtual TextureHandle createTexture(int width, int height, const uint8_t* rgba, bool renderTarget) = 0;
    virtual void destroyTexture(TextureHandle texture) = 0;
    /// Replaces all pixels of a texture (top-to-bottom RGBA of its full size).
    virtual void updateTexture(TextureHandle texture, int width, int height, const uint8_t* rgba) = 0;
    /// Size of the current target in pixels (the window's drawable size or the off-screen surface).
    virtual void getOutputSize(int& width, int& height) const = 0;
    /// Directs drawing into a render-target texture, or back to the screen with null.
    virtual void setTarget(TextureHandle texture) = 0;
    virtual void clear(Color4B color) = 0;
    /// Limits drawing to a pixel rectangle of the current target; an empty rect removes the limit.
    virtual void setClip(int x, int y, int w, int h) = 0;
    virtual void clearClip() = 0;
    /// Draws indexed triangles with one texture (null: untextured) and blend mode.
    virtual void drawTriangles(TextureHandle texture, BlendMode blend, const Vertex* vertices,
                               int vertexCount, const int* indices, int indexCount) = 0;
    /// Reads the current target back as top-to-bottom RGBA.
    virtual Image readPixels() = 0;
    /// Shows the frame (windows) or finishes it (off-screen).
    virtual void present() = 0;
};

struct PlatformEvent;

/// A renderer bound to a desktop window, which also delivers the window's input.
class WindowBackend : public RenderBackend {
public:
    /// Appends the events that arrived since the last call.
    virtual void pollEvents(std::vector<PlatformEvent>& out) = 0;
    /// Switches between desktop fullscreen and the window (F11 and Alt+Enter toggle it too).
    virtual void setFullscreen(bool) {}
    virtual bool isFullscreen() const { return false; }
    /// Shows the picture as the window's icon (title bar, task switcher).
    virtual void setIcon(const Image&) {}
    /// The window's size in window points (not drawable pixels).
    virtual void getWindowSize(int& width, int& height) const { getOutputSize(width, height); }
};

/// A window with an accelerated (or, failing that, software) renderer; null when no display is available.
std::unique_ptr<WindowBackend> createWindowBackend(const char* title, int width, int height, bool vsync,
                                                   bool software);
/// An off-screen software target of the given pixel size; needs no display.
std::unique_ptr<RenderBackend> createOffscreenBackend(int width, int height);
/// A backend that accepts everything and draws nothing.
std::unique_ptr<RenderBackend> createNullBackend(int width, int height);

} // namespace engine
