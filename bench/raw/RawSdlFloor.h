#pragma once
// The fastest any engine could draw a given frame on our SDL renderers: the frame's quads as flat data,
// handed to SDL with one call per texture run. Benchmarks measure our own drawing against it.
#include "engine/backend/RenderBackend.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class RenderQueue;

/// One frame's quads captured once (texture, blend, clip, vertices with their colours, in draw order)
/// and replayed straight to the SDL renderer of a backend.
class RawSdlFloor {
public:
    /// Copies the quads of a filled queue (call before the queue is flushed) as the backend hands them
    /// to SDL (snapped to whole pixels where it does that); the queue is untouched.
    void capture(const RenderQueue& queue, RenderBackend& backend);
    /// Clears the backend's renderer to black and submits the captured quads, one SDL_RenderGeometry
    /// per run of quads sharing texture, blend and clip; false when the backend has no SDL renderer.
    bool submit(RenderBackend& backend) const;
    /// Presents the backend's renderer; false when it has no SDL renderer.
    bool present(RenderBackend& backend) const;

    /// Quads captured.
    size_t quadCount() const { return vertices_.size() / 4; }
    /// Draw calls one submit makes.
    size_t runCount() const { return runs_.size(); }

private:
    struct Run {
        TextureHandle texture;
        BlendMode blend;
        bool clipped;
        int clipX, clipY, clipW, clipH;
        int firstVertex;
        int quadCount;
    };
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Run> runs_;
};

/// Decodes each image file with SDL2_image alone (no conversion, no upload) and returns the size of the
/// decoded pixels in bytes at 4 bytes a pixel; files that do not decode count nothing and are added to
/// `failed` when it is given.
size_t decodeWithSdlImage(const std::vector<std::string>& paths, std::vector<std::string>* failed = nullptr);

} // namespace engine
