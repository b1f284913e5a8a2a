/*
 * Keeps quads in one growing vertex array and cuts them into batches by texture, blend mode and
 * clip, which flush() sends in the order they were added. The cull rectangle and the flag that
 * lets a quad join the last batch are derived from the bounds, the clip stack and the batches, so
 * each change to bounds or clips ends in updateCulling().
 */
#include "engine/scene/RenderQueue.h"

#include <algorithm>
#include <limits>

namespace engine {

RenderQueue::RenderQueue() {
    grow();
    updateCulling();
}

void RenderQueue::setBounds(float width, float height) {
    boundsW_ = width;
    boundsH_ = height;
    updateCulling();
}

void RenderQueue::updateCulling() {
    constexpr float kFar = std::numeric_limits<float>::infinity();
    const Clip& clip = currentClip();
    // An empty clip needs its own flag: with x = 10 and w = 0, a quad from 5 to 15 lies beyond
    // neither edge and would pass the rectangle test.
    dropAll_ = clip.enabled && (clip.w <= 0 || clip.h <= 0);
    // Without bounds nothing is culled, not even by the clip: the backend clips what is drawn.
    cull_ = boundsW_ < 0 ? CullRect{-kFar, -kFar, kFar, kFar} : CullRect{0, 0, boundsW_, boundsH_};
    if (clip.enabled && boundsW_ >= 0) {
        cull_.x0 = std::max(cull_.x0, float(clip.x));
        cull_.y0 = std::max(cull_.y0, float(clip.y));
        cull_.x1 = std::min(cull_.x1, float(clip.x + clip.w));
        cull_.y1 = std::min(cull_.y1, float(clip.y + clip.h));
    }
    // Compares values, so a clip pushed and popped with nothing drawn between does not split the
    // batch.
    lastBatchClipCurrent_ = !batches_.empty() && batches_.back().clip == clip;
}

void RenderQueue::grow() {
    const size_t capacity = std::max<size_t>(256, capacity_ * 2), kept = used();
    // Left unset (not std::make_unique, which would zero it): every vertex is written before it is read.
    std::unique_ptr<Vertex[]> bigger(new Vertex[capacity]);
    std::copy(vertices_.get(), end_, bigger.get());
    vertices_ = std::move(bigger);
    capacity_ = capacity;
    // Both pointers must move to the new array; the count was taken before the swap because used()
    // measures from the old one.
    end_ = vertices_.get() + kept;
    lastRoom_ = vertices_.get() + capacity - 4;
}

void RenderQueue::startBatch(TextureHandle texture, BlendMode blend) {
    // appendQuad() has already moved the end past the new quad, so its first vertex is four back:
    // with 12 used, it is 8.
    batches_.push_back({texture, blend, currentClip(), static_cast<int>(used()) - 4, 1});
    lastBatchClipCurrent_ = true;
}

void RenderQueue::pushClip(int x, int y, int w, int h) {
    Clip c{x, y, w, h, true};
    if (!clipStack_.empty()) {
        const Clip& p = clipStack_.back();
        int x0 = std::max(p.x, x), y0 = std::max(p.y, y);
        int x1 = std::min(p.x + p.w, x + w), y1 = std::min(p.y + p.h, y + h);
        // Clips that do not meet get size zero, not a negative one: x 0..10 with x 20..25 gives 10
        // - 20, raised to 0.
        c = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0), true};
    }
    clipStack_.push_back(c);
    updateCulling();
}

void RenderQueue::popClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
    updateCulling();
}

void RenderQueue::flush(RenderBackend& backend) {
    Clip current;
    for (const Batch& b : batches_) {
        if (!(b.clip == current)) {
            if (b.clip.enabled)
                backend.setClip(b.clip.x, b.clip.y, b.clip.w, b.clip.h);
            else
                backend.clearClip();
            current = b.clip;
        }
        backend.drawTriangles(b.texture, b.blend, vertices_.get() + b.firstVertex, b.quadCount * 4,
                              quadIndices(b.quadCount), b.quadCount * 6);
    }
    if (current.enabled) backend.clearClip();
    clear();
}

const int* RenderQueue::quadIndices(int quadCount) {
    // The pattern is kept between calls and only extended; quad 1 adds 4, 5, 6, 6, 5, 7.
    for (int k = static_cast<int>(indices_.size()) / 6; k < quadCount; ++k) {
        const int b = k * 4;
        indices_.insert(indices_.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    }
    return indices_.data();
}

void RenderQueue::clear() {
    end_ = vertices_.get();
    batches_.clear();
    clipStack_.clear();
    updateCulling();
}

} // namespace engine
