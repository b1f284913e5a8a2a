// Replays captured quads with nothing between them and SDL: no scene graph, no transforms, no batching
// decisions at draw time. Whatever our renderer costs above this is overhead we could remove.
#include "raw/RawSdlFloor.h"

#include "engine/backend/SdlInternal.h"
#include "engine/scene/RenderQueue.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

// submit() passes the Vertex array to SDL through a reinterpret_cast, so size and field offsets
// must match or SDL would read the wrong bytes.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

void RawSdlFloor::capture(const RenderQueue& queue, RenderBackend& backend) {
    // All vertices are copied in their original order, which keeps each batch's firstVertex valid
    // as an index into vertices_.
    vertices_.assign(queue.vertices().begin(), queue.vertices().end());
    // The same geometry SDL gets from our backend, or the two would not rasterise the same pixels.
    if (sdlSnapsToPixels(backend))
        for (Vertex& v : vertices_) {
            v.x = std::round(v.x);
            v.y = std::round(v.y);
        }
    runs_.clear();
    // Runs are rebuilt quad by quad rather than taken from the queue's batches, so the floor never
    // inherits a batching weakness of ours.
    for (const RenderQueue::Batch& b : queue.batches()) {
        for (int q = 0; q < b.quadCount; ++q) {
            const int first = b.firstVertex + 4 * q;
            if (!runs_.empty()) {
                Run& last = runs_.back();
                // The rectangle counts only when clipping is on; differing values in unclipped
                // quads do not split a run.
                const bool sameClip = last.clipped == b.clip.enabled &&
                                      (!b.clip.enabled || (last.clipX == b.clip.x && last.clipY == b.clip.y &&
                                                           last.clipW == b.clip.w && last.clipH == b.clip.h));
                // A run is drawn from one contiguous vertex range, so a quad must also start where
                // the run ends: a run at vertex 8 with 3 quads takes only a quad starting at 20.
                if (last.texture == b.texture && last.blend == b.blend && sameClip &&
                    last.firstVertex + 4 * last.quadCount == first) {
                    ++last.quadCount;
                    continue;
                }
            }
            runs_.push_back(
                {b.texture, b.blend, b.clip.enabled, b.clip.x, b.clip.y, b.clip.w, b.clip.h, first, 1});
        }
    }
    // Indices count from a run's own first vertex, so one list sized for the longest run serves
    // them all, shorter runs using its front part.
    int longest = 0;
    for (const Run& r : runs_)
        longest = std::max(longest, r.quadCount);
    indices_.clear();
    indices_.reserve(static_cast<size_t>(longest) * 6);
    for (int k = 0; k < longest; ++k) {
        const int v = 4 * k;
        // Two triangles share the edge between the second and third vertices; quad 1 gives 4, 5, 6
        // and 6, 5, 7.
        indices_.insert(indices_.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
    }
}

bool RawSdlFloor::submit(RenderBackend& backend) const {
    SDL_Renderer* r = sdlRendererOf(backend);
    if (!r) return false;
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    bool clipped = false;
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(vertices_.data());
    for (const Run& run : runs_) {
        if (run.clipped) {
            const SDL_Rect rect{run.clipX, run.clipY, run.clipW, run.clipH};
            SDL_RenderSetClipRect(r, &rect);
            clipped = true;
        } else if (clipped) {
            // The clip rectangle stays set in the renderer between draws, so it must be lifted
            // before an unclipped run that follows a clipped one.
            SDL_RenderSetClipRect(r, nullptr);
            clipped = false;
        }
        // The run holds only the handle and does not own the texture, which must still exist when
        // the frame is replayed.
        auto* texture = static_cast<SDL_Texture*>(run.texture);
        const SDL_BlendMode blend =
            run.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        // SDL takes the blend mode from the texture when there is one, and from the renderer's
        // draw state for untextured geometry.
        if (texture)
            SDL_SetTextureBlendMode(texture, blend);
        else
            SDL_SetRenderDrawBlendMode(r, blend);
        // The vertex pointer is moved to the run's start to suit the shared indices; 3 quads send
        // 12 vertices and 18 indices.
        SDL_RenderGeometry(r, texture, vertices + run.firstVertex, 4 * run.quadCount, indices_.data(),
                           6 * run.quadCount);
    }
    if (clipped) SDL_RenderSetClipRect(r, nullptr);
    return true;
}

bool RawSdlFloor::present(RenderBackend& backend) const {
    SDL_Renderer* r = sdlRendererOf(backend);
    if (!r) return false;
    SDL_RenderPresent(r);
    return true;
}

size_t decodeWithSdlImage(const std::vector<std::string>& paths, std::vector<std::string>* failed) {
    size_t bytes = 0;
    for (const std::string& path : paths) {
        SDL_Surface* s = IMG_Load(path.c_str());
        if (!s) {
            if (failed) failed->push_back(path);
            continue;
        }
        // Widening before multiplying keeps a large image from overflowing int.
        bytes += static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
        SDL_FreeSurface(s);
    }
    return bytes;
}

} // namespace engine
