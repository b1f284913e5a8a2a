#pragma once
// For code inside engine/backend (and the raw-SDL floors in bench/raw) only: reaches the SDL renderer behind
// one of our backends without pulling SDL into any header.

struct SDL_Renderer;

namespace engine {

class RenderBackend;

/// The SDL renderer a window or off-screen backend draws with; null for any other backend.
SDL_Renderer* sdlRendererOf(RenderBackend& backend);
/// True when the backend rounds quad corners to whole pixels before SDL sees them.
bool sdlSnapsToPixels(RenderBackend& backend);

} // namespace engine
