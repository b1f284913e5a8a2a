#pragma once
#include "engine/backend/RenderBackend.h"
#include "engine/scene/Texture2D.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace engine {

/// Collects the quads of one frame in draw order and merges neighbours that share texture, blend mode
/// and clip into one draw call.
class RenderQueue {
public:
    RenderQueue();
    // It keeps pointers into its own vertices.
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;
    /// A quad's corner coordinates, in the order bottom-left, bottom-right, top-left, top-right.
    using Corners = QuadCorners;
    /// Appends one quad: corners in order bottom-left, bottom-right, top-left, top-right. A quad wholly
    /// outside the bounds or the current clip is dropped: it would not colour a single pixel.
    void addQuad(Texture2D* texture, BlendMode blend, const Vertex (&quad)[4]) {
        const Corners at{{quad[0].x, quad[1].x, quad[2].x, quad[3].x},
                         {quad[0].y, quad[1].y, quad[2].y, quad[3].y}};
        if (drops(at)) return;
        Vertex* slot = appendQuad(texture, blend);
        for (int k = 0; k < 4; ++k)
            slot[k] = quad[k];
    }
    /// True when a quad at these corners would be dropped (see addQuad). Inline so that the test reads
    /// the corners in the registers the caller just computed them in.
    bool drops(const Corners& q) const { return dropAll_ || whollyOutside(q, cull_); }
    /// Keeps a quad that drops() let through and returns the room for its four corners, which the caller
    /// fills in addQuad's order: written in place, a quad is not built and copied.
    Vertex* appendQuad(Texture2D* texture, BlendMode blend) {
        if (end_ > lastRoom_) grow();
        Vertex* slot = end_;
        const TextureHandle handle = texture ? texture->getHandle() : nullptr;
        end_ += 4;
        if (lastBatchClipCurrent_) {
            Batch& last = batches_.back();
            if (last.texture == handle && last.blend == blend) {
                ++last.quadCount;
                return slot;
            }
        }
        startBatch(handle, blend);
        return slot;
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

    size_t quadCount() const { return used() / 4; }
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
    /// The kept quads' corners, four a quad in the order they were added.
    std::span<const Vertex> vertices() const { return {vertices_.get(), used()}; }
    /// Index pattern shared by every batch: quad k uses vertices 4k..4k+3 of its batch.
    const int* quadIndices(int quadCount);

private:
    // The rectangle a quad must reach into to be kept: the bounds and the clip intersected. A quad lies
    // wholly outside one of two rectangles exactly when it lies wholly outside their intersection on
    // one edge, so one test does for both.
    struct CullRect {
        float x0, y0, x1, y1;
    };
    // True when the quad's corners all lie beyond one edge of the rectangle, so no part of it is inside.
    // This runs for every quad of every frame, so it compares the corners' least and greatest
    // coordinates instead of each corner with each edge.
    static bool whollyOutside(const Corners& q, const CullRect& r) {
        // Nearly every quad drawn has its first corner inside, and then no edge has all four beyond it
        // (a corner that is not a number is inside nothing): four comparisons instead of the whole test.
        if ((q.x[0] >= r.x0) & (q.x[0] <= r.x1) & (q.y[0] >= r.y0) & (q.y[0] <= r.y1)) return false;
        const bool beyondInX = allBeyond(q.x, r.x0, r.x1);
        const bool beyondInY = allBeyond(q.y, r.y0, r.y1);
        return beyondInX | beyondInY;
    }
    // True when all four values lie below `low` or all lie above `high`, exactly as comparing each value
    // with both would say, for infinities and NaN too: a NaN among the values, or both infinities,
    // make a value that is on neither side, and they make the sum NaN as well.
    static bool allBeyond(const float (&v)[4], float low, float high) {
        // By value, so the compiler keeps them in registers (std::min and max hand back references).
        auto lower = [](float a, float b) { return b < a ? b : a; };
        auto upper = [](float a, float b) { return a < b ? b : a; };
        const float least = lower(lower(v[0], v[1]), lower(v[2], v[3]));
        const float most = upper(upper(v[0], v[1]), upper(v[2], v[3]));
        const float sum = (v[0] + v[1]) + (v[2] + v[3]);
        return ((most < low) | (least > high)) & (sum == sum);
    }
    const Clip& currentClip() const {
        static const Clip kNoClip;
        return clipStack_.empty() ? kNoClip : clipStack_.back();
    }
    size_t used() const { return size_t(end_ - vertices_.get()); }
    void grow();
    /// Starts a batch with the quad at the end, which could not join the last one.
    void startBatch(TextureHandle texture, BlendMode blend);
    /// Works out again what the bounds and the clip keep, after either changed.
    void updateCulling();

    std::unique_ptr<Vertex[]> vertices_;
    size_t capacity_ = 0;
    // Where the next quad goes, and the last place with room for one (the vertices always have some).
    Vertex* end_ = nullptr;
    Vertex* lastRoom_ = nullptr;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    std::vector<Clip> clipStack_;
    float boundsW_ = -1, boundsH_ = -1;
    CullRect cull_{};
    bool dropAll_ = false;
    // Whether the last batch was made under the clip now in force, so a quad may join it.
    bool lastBatchClipCurrent_ = false;
};

} // namespace engine
