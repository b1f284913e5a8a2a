// Particle files: load, run a second of emission and build the quads the renderer would get.
#include "FuzzSupport.h"

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderQueue.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUpEngine();
    const std::string path = fuzzsupport::writeInput("effect.plist", data, size);
    engine::Ptr<engine::ParticleSystem> ps = engine::ParticleSystem::create(path);
    ps->setPosition(340, 600);
    for (int i = 0; i < 60; ++i)
        ps->update(1.0f / 60);
    engine::RenderQueue queue;
    ps->visit(queue, engine::AffineTransform(), 255);
    for (const engine::Vertex& v : queue.vertices())
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) __builtin_trap(); // NaN must never be drawn
    return 0;
}
