#pragma once

namespace engine {
class Node;
}

/// Small signs of life on a monster's visible body: a slow breath, and a squash when it lands after a
/// swap or a flight. Only the body's scale changes; the holder that carries it (and collides) never does.
namespace monster_idle {

/// Tags of the two actions on the body.
inline constexpr int kTagBreathe = 31;
inline constexpr int kTagSquash = 32;

/// Starts the endless breath around the body's scale `restScale`; a second call while it runs does nothing.
void breathe(engine::Node* body, float restScale);

/// After `delay` seconds, squashes the body flat and lets it spring back to `restScale`, then breathes on.
void squashOnLanding(engine::Node* body, float restScale, float delay);

} // namespace monster_idle
