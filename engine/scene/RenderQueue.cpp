#include "engine/scene/RenderQueue.h"

#include "engine/scene/Texture2D.h"

#include <algorithm>

namespace engine {

void RenderQueue::setBounds(float width, float height) {
    boundsW_ = width;
    boundsH_ = height;
}

void RenderQueue::append(Texture2D* texture, BlendMode blend, const Vertex (&quad)[4]) {
    const Clip& clip = currentClip();
    const TextureHandle h = texture ? texture->getHandle() : nullptr;
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), quad, quad + 4);
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.texture == h && last.blend == blend && last.clip == clip) {
            ++last.quadCount;
            return;
        }
    }
    batches_.push_back({h, blend, clip, base, 1});
}

void RenderQueue::pushClip(int x, int y, int w, int h) {
    Clip c{x, y, w, h, true};
    if (!clipStack_.empty()) {
        const Clip& p = clipStack_.back();
        int x0 = std::max(p.x, x), y0 = std::max(p.y, y);
        int x1 = std::min(p.x + p.w, x + w), y1 = std::min(p.y + p.h, y + h);
        c = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0), true};
    }
    clipStack_.push_back(c);
}

void RenderQueue::popClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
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
        backend.drawTriangles(b.texture, b.blend, vertices_.data() + b.firstVertex, b.quadCount * 4,
                              quadIndices(b.quadCount), b.quadCount * 6);
    }
    if (current.enabled) backend.clearClip();
    clear();
}

const int* RenderQueue::quadIndices(int quadCount) {
    for (int k = static_cast<int>(indices_.size()) / 6; k < quadCount; ++k) {
        const int b = k * 4;
        indices_.insert(indices_.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    }
    return indices_.data();
}

void RenderQueue::clear() {
    vertices_.clear();
    batches_.clear();
    clipStack_.clear();
}

} // namespace engine
