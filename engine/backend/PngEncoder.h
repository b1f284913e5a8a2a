#pragma once
// For code inside engine/backend only (and the start-up floor, which writes its frame the same way): the
// PNG writer behind savePng, one per platform.

struct SDL_Surface;
struct SDL_RWops;

namespace engine {

/// Writes an RGBA32 surface to `out` as PNG; 0 on success, like SDL_image's writers.
int encodePng(SDL_Surface* surface, SDL_RWops* out);

} // namespace engine
