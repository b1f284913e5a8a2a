/*
 * Builds waves of weather sprites and moves them over a layer. createWeatherWave turns a kind's
 * fixed look into sprites, adds them to the caller's layer and appends them to the caller's list;
 * moveWeatherDrops shifts that list by one step per call and prunes it. Nothing is remembered
 * between calls, so the caller does the timing and passes the same list to both.
 */
#include "scenery/Weather.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

struct WeatherLook {
    const char* frame;
    int drops;
    double spacing; ///< share of the screen height between two drops of a wave
    float rotation;
    bool randomScale;
    float interval;
};

WeatherLook lookOf(WeatherKind kind) {
    switch (kind) {
    case WeatherKind::Rain:
        return {"bg3_yu.jpg", 20, 0.07, 45, false, 0.8f};
    case WeatherKind::Snow:
        return {"bg4_xue.png", 20, 0.07, 0, true, 0.8f};
    case WeatherKind::Meteor:
        break;
    }
    // Meteor leaves the switch and lands here, as would a value outside the enum.
    return {"bg5_xing.png", 10, 0.2, 0, true, 1.0f};
}

// Drops of a wave start at staggered distances beyond the right edge so the wave does not come in as
// one straight column.
double startX(int i, double ox, double width) {
    // The first matching test wins, so 12 and 15 count as multiples of 3; 4 and 8 start at 1.2
    // widths, 5 and 10 at 1.3, and 1, 2 and 7 right at the edge.
    if (i % 3 == 0) return ox + 1.1 * width;
    if (i % 4 == 0) return ox + 1.2 * width;
    if (i % 5 == 0) return ox + 1.3 * width;
    return ox + width;
}

} // namespace

float weatherWaveInterval(WeatherKind kind) {
    return lookOf(kind).interval;
}

int weatherWaveSize(WeatherKind kind) {
    return lookOf(kind).drops;
}

void createWeatherWave(WeatherKind kind, Node* layer, NodeList<Sprite>& drops) {
    if (!layer) {
        log("Weather: no layer to add a wave to");
        return;
    }
    const WeatherLook look = lookOf(kind);
    const Size vs = Director::getInstance()->getVisibleSize();
    const Vec2 o = Director::getInstance()->getVisibleOrigin();
    for (int i = 0; i < look.drops; ++i) {
        auto drop = Sprite::createWithSpriteFrameName(look.frame);
        if (look.rotation != 0) drop->setRotation(look.rotation);
        // Waves reach above the screen: 20 drops at 0.07 end 1.33 screen heights up, 10 at 0.2 end
        // 1.8 up.
        const double y = o.y + look.spacing * vs.height * i;
        drop->setPosition(Vec2(static_cast<float>(startX(i, o.x, vs.width)), static_cast<float>(y)));
        layer->addChild(drop, kZWeatherDrops);
        if (look.randomScale) drop->setScale(static_cast<float>(rand32() % 9 + 1) / 10.0f);
        drops.emplace_back(drop);
    }
}

void moveWeatherDrops(WeatherKind kind, NodeList<Sprite>& drops, const WeatherRules& rules) {
    const Vec2 step = rules.step(kind);
    // Every drop steps exactly once, whichever others leave on the way.
    NodeList<Sprite> current;
    // Swapping empties the caller's list, so survivors can be pushed back in their old order
    // without disturbing the loop.
    current.swap(drops);
    for (Ptr<Sprite>& drop : current) {
        const Vec2 p = drop->getPosition() + step;
        drop->setPosition(p);
        const bool gone = p.y < 0 || (rules.leftEdgeRetires && p.x < 0);
        if (gone)
            drop->removeFromParentAndCleanup(true);
        else
            drops.push_back(std::move(drop));
    }
}
