#pragma once
#include "engine/scene/Node.h"
#include "engine/scene/Texture2D.h"

#include <string>
#include <vector>

namespace engine {

/// Colour with components 0..1, as particle files store it.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

/// Where live particles are kept, which decides what they follow after birth.
enum class ParticlePositionType {
    Free,     ///< in the world: they stay where they were born when the emitter or its parents move
    Relative, ///< in the emitter's parent: they move with the parent, not with the emitter's own moves
    Grouped,  ///< in the emitter itself: they move, turn and scale with it
};

/// A point emitter of textured quads, configured from a particle file (see ParticleFormat.md) or in code.
/// Emission draws on rand32(), so a seeded run emits the same particles. The node's colour tints every
/// particle. It runs while it is in the running scene; a finished system removes itself by default.
class ParticleSystem : public Node {
public:
    /// A system from a particle file on the search paths; an empty, finished system (one log line) when the
    /// file is missing or unreadable.
    static Ptr<ParticleSystem> create(const std::string& plistFile);
    /// A system with room for `maxParticles` and every rate at zero, for configuring in code.
    static Ptr<ParticleSystem> createWithTotalParticles(int maxParticles);
    bool init() override;

    /// One live particle.
    struct Particle {
        Vec2 origin;   ///< emitter position at birth, in the storage space of the position type
        Vec2 offset;   ///< position relative to origin
        Vec2 velocity; ///< points per second
        float radialAccel = 0, tangentialAccel = 0;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        /// The emitter's scale at birth for particles that leave its space (free, relative): a system
        /// shown small emits small, slow particles.
        float scale = 1;
    };

    // Configuration (file keys in brackets).
    void setTotalParticles(int n); ///< [maxParticles], kept to 0..10000
    int getTotalParticles() const { return totalParticles_; }
    void setDuration(float d) { duration_ = d; } ///< [duration] seconds, -1 = endless
    float getDuration() const { return duration_; }
    void setEmissionRate(float r) { emissionRate_ = r; } ///< [emissionRate] particles per second
    float getEmissionRate() const { return emissionRate_; }
    void setLife(float v) { life_ = v; }       ///< [life] seconds
    void setLifeVar(float v) { lifeVar_ = v; } ///< [lifeVariance]
    float getLife() const { return life_; }
    float getLifeVar() const { return lifeVar_; }
    void setAngle(float v) { angle_ = v; }             ///< [angle] degrees, 0 = +x, 90 = up
    void setAngleVar(float v) { angleVar_ = v; }       ///< [angleVariance]
    void setSpeed(float v) { speed_ = v; }             ///< [speed] points per second
    void setSpeedVar(float v) { speedVar_ = v; }       ///< [speedVariance]
    void setGravity(const Vec2& g) { gravity_ = g; }   ///< [gravityX, gravityY] points per second squared
    void setRadialAccel(float v) { radialAccel_ = v; } ///< [radialAccel]
    void setRadialAccelVar(float v) { radialAccelVar_ = v; }         ///< [radialAccelVariance]
    void setTangentialAccel(float v) { tangentialAccel_ = v; }       ///< [tangentialAccel]
    void setTangentialAccelVar(float v) { tangentialAccelVar_ = v; } ///< [tangentialAccelVariance]
    void setStartSize(float v) { startSize_ = v; }                   ///< [startSize] points
    void setStartSizeVar(float v) { startSizeVar_ = v; }             ///< [startSizeVariance]
    void setEndSize(float v) { endSize_ = v; }                ///< [endSize] points, -1 = keep the start size
    void setEndSizeVar(float v) { endSizeVar_ = v; }          ///< [endSizeVariance]
    void setStartColor(const Color4F& c) { startColor_ = c; } ///< [startColor]
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; } ///< [startColorVariance]
    void setEndColor(const Color4F& c) { endColor_ = c; }           ///< [endColor]
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }     ///< [endColorVariance]
    const Color4F& getStartColor() const { return startColor_; }
    const Color4F& getEndColor() const { return endColor_; }
    void setStartSpin(float v) { startSpin_ = v; }       ///< [startSpin] degrees, clockwise
    void setStartSpinVar(float v) { startSpinVar_ = v; } ///< [startSpinVariance]
    void setEndSpin(float v) { endSpin_ = v; }           ///< [endSpin]
    void setEndSpinVar(float v) { endSpinVar_ = v; }     ///< [endSpinVariance]
    void setPosVar(const Vec2& v) { posVar_ = v; }       ///< [sourcePositionVarianceX, Y] points
    void setTexture(Lent<Texture2D> t);                  ///< [texture]; null gives a soft round dot
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendAdditive(bool a) { additive_ = a; } ///< [additive]
    bool isBlendAdditive() const { return additive_; }
    void setPositionType(ParticlePositionType t) { positionType_ = t; } ///< [positionType]
    ParticlePositionType getPositionType() const { return positionType_; }
    /// Whether the system removes itself from its parent once it has finished and its last particle died.
    void setAutoRemoveOnFinish(bool r) { autoRemove_ = r; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    // Running ------------------------------------------------------------------------------------
    /// Stops emitting; live particles finish their lives.
    void stopSystem();
    /// Kills every particle and starts emitting again from the beginning.
    void resetSystem();
    /// True while the system emits.
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }

    void update(float dt) override;
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

private:
    bool loadFromFile(const std::string& plistFile);
    void emitParticle();
    /// Where a new particle is born, in the storage space of the position type.
    Vec2 emitterOrigin() const;

    int totalParticles_ = 0;
    float duration_ = -1, emissionRate_ = 0;
    float life_ = 0, lifeVar_ = 0, angle_ = 0, angleVar_ = 0, speed_ = 0, speedVar_ = 0;
    Vec2 gravity_;
    float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = -1, endSizeVar_ = 0;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Vec2 posVar_;
    Ptr<Texture2D> texture_;
    bool additive_ = false;
    ParticlePositionType positionType_ = ParticlePositionType::Free;
    bool autoRemove_ = true;

    std::vector<Particle> particles_;
    bool active_ = true;
    float elapsed_ = 0;
    float emitCounter_ = 0;
};

/// The same class under the name effect code often uses for quad-drawn systems.
using ParticleSystemQuad = ParticleSystem;

} // namespace engine
