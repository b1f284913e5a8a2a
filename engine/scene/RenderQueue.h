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
    void addQuad(Texture2D* texture, BlendMode blend, const Vertex (&quad)[4]) {
        // Inline so that the test reads the corners where the caller just computed them.
        if (!dropped(quad)) append(texture, blend, quad);
    }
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
    const Clip& currentClip() const {
        static const Clip kNoClip;
        return clipStack_.empty() ? kNoClip : clipStack_.back();
    }
    // True when the quad's corners all lie beyond one edge of the rectangle, so no part of it is inside.
    // Written without branches: this runs for every quad of every frame.
    static bool whollyOutside(const Vertex (&q)[4], float x0, float y0, float x1, float y1) {
        const bool left = (q[0].x < x0) & (q[1].x < x0) & (q[2].x < x0) & (q[3].x < x0);
        const bool right = (q[0].x > x1) & (q[1].x > x1) & (q[2].x > x1) & (q[3].x > x1);
        const bool below = (q[0].y < y0) & (q[1].y < y0) & (q[2].y < y0) & (q[3].y < y0);
        const bool above = (q[0].y > y1) & (q[1].y > y1) & (q[2].y > y1) & (q[3].y > y1);
        return left | right | below | above;
    }
    // Dropped before batching, so the quads around it may share a draw call.
    bool dropped(const Vertex (&quad)[4]) const {
        const Clip& clip = currentClip();
        if (clip.enabled && (clip.w <= 0 || clip.h <= 0)) return true;
        if (boundsW_ < 0) return false;
        if (whollyOutside(quad, 0, 0, boundsW_, boundsH_)) return true;
        return clip.enabled && whollyOutside(quad, float(clip.x), float(clip.y), float(clip.x + clip.w),
                                             float(clip.y + clip.h));
    }
    /// Stores a kept quad, into the last batch when it shares its texture, blend mode and clip.
    void append(Texture2D* texture, BlendMode blend, const Vertex (&quad)[4]);

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    std::vector<Clip> clipStack_;
    float boundsW_ = -1, boundsH_ = -1;
};

} // namespace engine
