#pragma once

namespace engine {
class Node;
class Sprite;
} // namespace engine

/// Small signs of life on a monster's visible body: a slow breath, a blink now and then, and a squash when
/// it lands after a swap or a flight. Only the body's look changes; the holder that carries it (and
/// collides) never does.
namespace monster_idle {

/// Tags of the two actions on the body.
inline constexpr int kTagBreathe = 31;
inline constexpr int kTagSquash = 32;
/// Tag of the closed-eye picture laid over the body, and of the rhythm that shows it.
inline constexpr int kTagLids = 33;

/// Z-order for what a monster wears (a holiday hat): above its shut eyes, as above its open ones.
inline constexpr int kZWorn = 2;

/// Starts the endless breath around the body's scale `restScale`; a second call while it runs does nothing.
void breathe(engine::Node* body, float restScale);

/// Lays closed eyes over the walking body of colour `colour` for 0.12 s every few seconds, on a fixed
/// rhythm (`phase` seconds in) that takes nothing from the game's random source. Not while it shows any
/// other frames than its walk (the invincible look has eyes of its own).
void blink(engine::Sprite* body, int colour, float phase);

/// The life of a monster shown off the run (title, game over, revive): it breathes around `restScale` and
/// blinks `phase` seconds into the rhythm.
void liven(engine::Sprite* monster, int colour, float restScale, float phase);

/// Stops the breath (a screen that scales the monster itself), leaving it at its present scale.
void holdBreath(engine::Node* body);

/// After `delay` seconds, squashes the body flat and lets it spring back to `restScale`, then breathes on.
void squashOnLanding(engine::Node* body, float restScale, float delay);

} // namespace monster_idle
