#pragma once
#include "engine/backend/RenderBackend.h"

#include <vector>

namespace engine {

class Texture2D;

/// Collects the quads of one frame in draw order and merges neighbours that share texture, blend mode
/// and clip into one draw call.
class RenderQueue {
public:
    /// Appends one quad: corners in order bottom-left, bottom-right, top-left, top-right. A quad wholly
    /// outside the bounds or the current clip is dropped: it would not colour a single pixel.
    void addQuad(Texture2D* texture, BlendMode blend, const Vertex (&quad)[4]);
    /// The target's size in pixels, outside which (or outside the clip) quads are dropped; until it is
    /// set, every quad is kept.
    void setBounds(float width, float height);
    /// Starts clipping later quads to a pixel rectangle of the target (nested clips intersect).
    void pushClip(int x, int y, int w, int h);
    void popClip();
    /// Sends every batch to the backend and empties the queue.
    void flush(RenderBackend& backend);
    void clear();

    size_t quadCount() const { return vertices_.size() / 4; }
    size_t batchCount() const { return batches_.size(); }

    struct Clip {
        int x = 0, y = 0, w = 0, h = 0;
        bool enabled = false;
        bool operator==(const Clip&) const = default;
    };
    struct Batch {
        TextureHandle texture;
        BlendMode blend;
        Clip clip;
        int firstVertex;
        int quadCount;
    };
    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    /// Index pattern shared by every batch: quad k uses vertices 4k..4k+3 of its batch.
    const int* quadIndices(int quadCount);

private:
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    std::vector<Clip> clipStack_;
    float boundsW_ = -1, boundsH_ = -1;
};

} // namespace engine
