/*
 * Simulates and draws a particle effect whose settings come from a property-list file or from
 * setters. After init schedules it, update runs each step: it ages and moves the living particles,
 * emits new ones from a fractional counter, and ends the system when its duration is over. Each
 * particle keeps the origin and scale it had at birth, in a space chosen by the position type.
 * draw must therefore undo just the part of the node's transform that the stored values already
 * contain. Settings are bounded on loading, and draw skips particles whose numbers are no longer
 * finite.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/TextureCache.h"
#include "engine/services/PlistReader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
/// Absorbs the rounding of summed 1/60 steps so a rate of 60 per second emits one particle per step.
constexpr double kCountEpsilon = 1e-4;

// Particle files are outside input. These bounds lie far beyond any effect worth showing on a phone
// screen, yet keep memory, vertex coordinates and per-step work finite whatever a file says.
constexpr int kMaxTotalParticles = 10000;
constexpr float kMaxEmissionRate = 10000; // particles per second
constexpr float kMaxSeconds = 3600;       // life, duration
constexpr float kMaxSize = 1024;          // points: most of a screen
constexpr float kMaxDistance = 100000;    // speeds, accelerations, spreads
constexpr float kMaxDegrees = 360000;     // angles and spins

/// NaN-proof: std::clamp lets NaN through, and a NaN colour would reach uint8_t casts.
float clamp01(float v) {
    // Written as a negated comparison because every comparison with NaN is false: NaN lands here
    // and becomes 0.
    if (!(v > 0.0f)) return 0.0f;
    return v < 1.0f ? v : 1.0f;
}

/// A number kept to [-limit, limit]; NaN gives the fallback.
float bounded(float v, float limit, float fallback = 0) {
    // Infinities pass this test and are cut to the limit by the clamp; NaN would go through the
    // clamp unchanged.
    if (std::isnan(v)) return fallback;
    return std::clamp(v, -limit, limit);
}

// A list without exactly four entries gives the whole fallback, while a bad number within four is
// clamped on its own, NaN to 0.
Color4F readColor(const ValueMap& m, const std::string& key, Color4F fallback) {
    const ValueVector& v = valueAt(m, key).asValueVector();
    if (v.size() != 4) return fallback;
    return {clamp01(v[0].asFloat()), clamp01(v[1].asFloat()), clamp01(v[2].asFloat()),
            clamp01(v[3].asFloat())};
}

Color4F varied(const Color4F& base, const Color4F& var) {
    // Four draws in a fixed order keep emission reproducible under a seed.
    const float r = base.r + var.r * randMinus1To1();
    const float g = base.g + var.g * randMinus1To1();
    const float b = base.b + var.b * randMinus1To1();
    const float a = base.a + var.a * randMinus1To1();
    // Clamped after the variation, so base 0.9 with variance 0.2 and a draw of 1 gives 1, not 1.1.
    return {clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
}

/// A soft white dot for systems whose texture is missing, so an effect still shows.
Ptr<Texture2D> makeDotTexture() {
    constexpr int kSize = 32;
    Image img;
    img.width = img.height = kSize;
    img.rgba.resize(size_t(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples pixel centres in -1..1, so the dot is symmetric: x = 0 gives -0.96875 and x
            // = 31 gives 0.96875.
            const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            const float a = clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            uint8_t* p = img.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            // Squaring softens the edge: halfway out a is 0.5 and the alpha 63. Beyond radius 1
            // the clamp has already made it 0.
            p[3] = uint8_t(a * a * 255);
        }
    return Texture2D::createWithImage(img);
}

} // namespace

// A file that gives no entries still yields a system, only switched off, so callers need not
// handle a failed load separately.
Ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    Ptr<ParticleSystem> ps = makeInit<ParticleSystem>();
    if (!ps->loadFromFile(plistFile)) {
        logOnce("particle file " + plistFile + " gives an empty effect");
        ps->active_ = false;
    }
    return ps;
}

Ptr<ParticleSystem> ParticleSystem::createWithTotalParticles(int maxParticles) {
    Ptr<ParticleSystem> ps = makeInit<ParticleSystem>();
    ps->setTotalParticles(maxParticles);
    return ps;
}

bool ParticleSystem::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    scheduleUpdate();
    return true;
}

bool ParticleSystem::loadFromFile(const std::string& plistFile) {
    const ValueMap m = readPlistDictionary(plistFile);
    if (m.empty()) return false;
    // Every number is bounded as it is read (see the k* bounds above): NaN takes the key's default.
    auto num = [&](const char* key, float fallback, float limit) {
        const Value& v = valueAt(m, key);
        return v.isNull() ? fallback : bounded(v.asFloat(), limit, fallback);
    };
    setTotalParticles(valueAt(m, "maxParticles").asInt());
    duration_ = num("duration", -1, kMaxSeconds);
    // Any negative duration means emitting without end, since update compares the elapsed time
    // only with durations of 0 or more.
    if (duration_ < 0) duration_ = -1;
    emissionRate_ = std::max(0.0f, num("emissionRate", 0, kMaxEmissionRate));
    life_ = num("life", 0, kMaxSeconds);
    lifeVar_ = num("lifeVariance", 0, kMaxSeconds);
    angle_ = num("angle", 0, kMaxDegrees);
    angleVar_ = num("angleVariance", 0, kMaxDegrees);
    speed_ = num("speed", 0, kMaxDistance);
    speedVar_ = num("speedVariance", 0, kMaxDistance);
    gravity_ = Vec2(num("gravityX", 0, kMaxDistance), num("gravityY", 0, kMaxDistance));
    radialAccel_ = num("radialAccel", 0, kMaxDistance);
    radialAccelVar_ = num("radialAccelVariance", 0, kMaxDistance);
    tangentialAccel_ = num("tangentialAccel", 0, kMaxDistance);
    tangentialAccelVar_ = num("tangentialAccelVariance", 0, kMaxDistance);
    startSize_ = num("startSize", 0, kMaxSize);
    startSizeVar_ = num("startSizeVariance", 0, kMaxSize);
    // Exactly -1 means that a particle keeps its start size. Other negative values are ordinary
    // numbers, and emitParticle raises a negative result to 0.
    endSize_ = num("endSize", -1, kMaxSize);
    endSizeVar_ = num("endSizeVariance", 0, kMaxSize);
    startColor_ = readColor(m, "startColor", Color4F{});
    startColorVar_ = readColor(m, "startColorVariance", Color4F{0, 0, 0, 0});
    // Falls back to the start colour just read, so the start colour must be loaded first; endSpin
    // depends on startSpin in the same way.
    endColor_ = readColor(m, "endColor", startColor_);
    endColorVar_ = readColor(m, "endColorVariance", Color4F{0, 0, 0, 0});
    startSpin_ = num("startSpin", 0, kMaxDegrees);
    startSpinVar_ = num("startSpinVariance", 0, kMaxDegrees);
    endSpin_ = num("endSpin", startSpin_, kMaxDegrees);
    endSpinVar_ = num("endSpinVariance", 0, kMaxDegrees);
    posVar_ = Vec2(num("sourcePositionVarianceX", 0, kMaxDistance),
                   num("sourcePositionVarianceY", 0, kMaxDistance));
    additive_ = valueAt(m, "additive").asBool();
    const std::string type = valueAt(m, "positionType").asString();
    if (type == "relative")
        positionType_ = ParticlePositionType::Relative;
    else if (type == "grouped")
        positionType_ = ParticlePositionType::Grouped;
    else {
        if (!type.empty() && type != "free")
            logOnce("particle file " + plistFile + ": unknown positionType " + type.substr(0, 32));
        positionType_ = ParticlePositionType::Free;
    }
    const std::string texture = valueAt(m, "texture").asString();
    if (!texture.empty()) setTexture(TextureCache::getInstance()->addImage(texture));
    return true;
}

// The clamp comes before the casts to size_t, where a negative count would turn huge. Reserving
// the full pool keeps emission from reallocating, and lowering the limit drops living particles
// from the end of the list.
void ParticleSystem::setTotalParticles(int n) {
    totalParticles_ = std::clamp(n, 0, kMaxTotalParticles);
    particles_.reserve(size_t(totalParticles_));
    if (particles_.size() > size_t(totalParticles_)) particles_.resize(size_t(totalParticles_));
}

void ParticleSystem::setTexture(Lent<Texture2D> t) {
    texture_ = Ptr<Texture2D>::share(t);
}

// Ends emission only: living particles stay in the list and update carries them on until they die.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Where a new particle starts, in the space it will live in: the world for Free, the parent's
// space for Relative and the node's own space for Grouped, where the emitter is the zero point.
// Free and Relative particles therefore stay behind when the node moves.
Vec2 ParticleSystem::emitterOrigin() const {
    switch (positionType_) {
    case ParticlePositionType::Free:
        return convertToWorldSpace(Vec2());
    case ParticlePositionType::Relative:
        return getNodeToParentTransform().apply(Vec2());
    case ParticlePositionType::Grouped:
        break;
    }
    return Vec2();
}

void ParticleSystem::emitParticle() {
    Particle p;
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * randMinus1To1());
    p.origin = emitterOrigin();
    if (positionType_ == ParticlePositionType::Free) {
        const AffineTransform w = getNodeToWorldTransform();
        // The root removes the rotation: a node turned by any angle and scaled evenly by 2 gives
        // 2. The scale is fixed at birth, so scaling the node later does not resize living Free
        // particles.
        p.scale = std::sqrt(w.a * w.a + w.b * w.b);
    } else if (positionType_ == ParticlePositionType::Relative) {
        // Just the node's own scale, because draw still applies the ancestors' scale to Relative
        // particles.
        p.scale = std::fabs(getScaleX());
    }
    p.offset.x = posVar_.x * randMinus1To1();
    p.offset.y = posVar_.y * randMinus1To1();
    // Angles turn counter-clockwise from the x axis: 90 degrees gives a velocity of (0, speed).
    const float a = (angle_ + angleVar_ * randMinus1To1()) * kDegToRad;
    const float speed = speed_ + speedVar_ * randMinus1To1();
    p.velocity = Vec2(std::cos(a) * speed, std::sin(a) * speed);
    p.radialAccel = radialAccel_ + radialAccelVar_ * randMinus1To1();
    p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randMinus1To1();
    const Color4F start = varied(startColor_, startColorVar_);
    const Color4F end = varied(endColor_, endColorVar_);
    const float startSize = std::max(0.0f, startSize_ + startSizeVar_ * randMinus1To1());
    // With -1 no random number is drawn, so switching this setting also shifts the draws that
    // follow under the same seed.
    const float endSize =
        endSize_ == -1 ? startSize : std::max(0.0f, endSize_ + endSizeVar_ * randMinus1To1());
    const float startSpin = startSpin_ + startSpinVar_ * randMinus1To1();
    const float endSpin = endSpin_ + endSpinVar_ * randMinus1To1();
    // A particle that dies in the next step needs no change rate; this also keeps the rates finite.
    const float inv = p.timeToLive > float(kCountEpsilon) ? 1.0f / p.timeToLive : 0.0f;
    p.color = start;
    p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                    (end.a - start.a) * inv};
    p.size = startSize;
    // Change per second: from size 10 to 30 over a life of 2 seconds gives (30 - 10) * 0.5 = 10.
    p.deltaSize = (endSize - startSize) * inv;
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inv;
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Age and move the living first; particles born in this step start moving in the next.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= float(kCountEpsilon)) {
            // The last particle fills the gap and i stays put, so the moved one is still stepped
            // in this pass. This makes removal cheap but does not keep the particles in order of
            // birth.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        Vec2 radial;
        // At the exact origin there is no outward direction; radial stays zero there instead of
        // dividing by a zero length.
        if (p.offset.x != 0 || p.offset.y != 0) radial = p.offset / p.offset.length();
        // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = gravity_ + radial * p.radialAccel + tangential * p.tangentialAccel;
        // Velocity changes before the offset, so the particle already moves with the new velocity
        // in this step.
        p.velocity += accel * dt;
        p.offset += p.velocity * dt;
        p.color = {clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
                   clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt)};
        p.size = std::clamp(p.size + p.deltaSize * dt, 0.0f, kMaxSize);
        p.rotation = bounded(p.rotation + p.deltaRotation * dt, kMaxDegrees);
        ++i;
    }
    if (active_ && emissionRate_ > 0) {
        // The fraction carries over between steps: at 30 per second a 1/60 step adds 0.5, so a
        // particle is born every second step.
        emitCounter_ += dt * emissionRate_;
        while (emitCounter_ + kCountEpsilon >= 1.0 && particles_.size() < size_t(totalParticles_)) {
            emitParticle();
            emitCounter_ -= 1.0f;
        }
        // A full pool does not bank emissions for later bursts.
        if (particles_.size() >= size_t(totalParticles_)) emitCounter_ = std::min(emitCounter_, 1.0f);
    }
    if (active_) {
        // Time is counted after emission, so the step in which the duration runs out still emits;
        // a duration of 0 emits for one step.
        elapsed_ += dt;
        if (duration_ >= 0 && elapsed_ + kCountEpsilon >= duration_) stopSystem();
    }
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        // Holds another reference, because removal may release the parent's, and the node must
        // outlive its own update.
        auto self = Ptr<Node>::share(this);
        removeFromParent();
    }
}

void ParticleSystem::draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (particles_.empty() || displayedOpacity == 0) return;
    if (!texture_) texture_ = makeDotTexture();
    if (!texture_) return;
    // Particles are stored in the space their position type follows; map that space to the output.
    AffineTransform m = nodeToWorld;
    // Free particles already hold world positions, so the node's own world transform is cancelled
    // and only what the visit added above it remains. For Relative ones just the node's local
    // transform is cancelled, leaving the parent's; Grouped ones use the full transform.
    if (positionType_ == ParticlePositionType::Free) m = nodeToWorld * getWorldToNodeTransform();
    if (positionType_ == ParticlePositionType::Relative)
        m = nodeToWorld * getNodeToParentTransform().inverse();
    const Color3B tint = getColor();
    const BlendMode blend = additive_ ? BlendMode::Additive : BlendMode::Alpha;
    for (const Particle& p : particles_) {
        const float half = p.size * p.scale / 2;
        // Also skips NaN: a particle whose numbers ran away is not drawn rather than drawn anywhere.
        if (!(half > 0) || !std::isfinite(half)) continue;
        // Colour parts are kept in 0..1 by clamp01, so these products fit a byte: alpha 0.5 at
        // displayed opacity 200 gives 100.
        const Color4B c(uint8_t(p.color.r * tint.r), uint8_t(p.color.g * tint.g), uint8_t(p.color.b * tint.b),
                        uint8_t(p.color.a * float(displayedOpacity)));
        if (c.a == 0) continue;
        const Vec2 centre = p.origin + p.offset * p.scale;
        if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(p.rotation)) continue;
        // Spin turns clockwise, like node rotation.
        const float r = p.rotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        auto corner = [&](float x, float y, float u, float v) {
            // At 90 degrees cs is 0 and sn is 1, so the corner offset (0, half) goes to (half, 0):
            // up turns to the right.
            const Vec2 q(centre.x + x * cs + y * sn, centre.y - x * sn + y * cs);
            const Vec2 o = m.apply(q);
            return Vertex{o.x, o.y, c, u, v};
        };
        // Corners run bottom left, bottom right, top left, top right; v is 1 at the bottom because
        // image rows count downwards while y points up.
        const Vertex quad[4] = {corner(-half, -half, 0, 1), corner(half, -half, 1, 1),
                                corner(-half, half, 0, 0), corner(half, half, 1, 0)};
        queue.addQuad(texture_.get(), blend, quad);
    }
}

} // namespace engine
