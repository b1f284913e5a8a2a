// Rain, snow and falling stars: the waves, the fall, the drops that leave, and the timers that bring them.
#include "game/play/BlockRunFixture.h"

#include "engine/scene/SpriteFrameCache.h"
#include "scenery/Weather.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// What one wave of a kind must look like. The spacing is the height between neighbouring drops as
// a share of the screen height; without randomScale the drops are expected at scale 1.
struct WaveCase {
    WeatherKind kind;
    const char* frame;
    int drops;
    double spacing;
    float rotation;
    bool randomScale;
};

class WeatherWaveTest : public BlockRunTest, public ::testing::WithParamInterface<WaveCase> {
protected:
    // Returns the live list by reference, so drops added or removed later show up in it.
    const GameScene::NodeList<Sprite>& listOf(WeatherKind kind) { return layer->weather().drops(kind); }
    // Calls the timer callbacks by hand with their period as the elapsed time, which gives a wave
    // without waiting for it.
    void createWave(WeatherKind kind) {
        if (kind == WeatherKind::Rain) layer->setMyTimerCreateRain(0.8f);
        if (kind == WeatherKind::Snow) layer->setMyTimerCreateSnow(0.8f);
        if (kind == WeatherKind::Meteor) layer->setMyTimerCreateMeteor(1.0f);
    }
};

TEST_P(WeatherWaveTest, AWaveStacksItsDropsBeyondTheRightEdge) {
    const WaveCase c = GetParam();
    freeze();
    // 0 and 8 are the ends of the scale range: 0.1 and 0.9.
    useRandom({0, 8, 13});
    createWave(c.kind);

    const GameScene::NodeList<Sprite>& drops = listOf(c.kind);
    ASSERT_EQ(static_cast<int>(drops.size()), c.drops);
    EXPECT_EQ(weatherWaveSize(c.kind), c.drops);
    const Size vs = visible();
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(c.frame);
    ASSERT_NE(frame, nullptr);
    // The queued numbers 0, 8 and 13 are used in turn, one per drop. Taking each modulo 9, plus
    // one, in tenths gives 0.1, 0.9 and, as 13 % 9 is 4, 0.5.
    const float scales[] = {0.1f, 0.9f, 0.5f};
    for (int i = 0; i < c.drops; ++i) {
        auto* drop = dynamic_cast<Sprite*>(drops[i].get());
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->getParent(), layer);
        EXPECT_EQ(drop->getLocalZOrder(), kZWeatherDrops);
        EXPECT_EQ(drop->getSpriteFrame(), frame);
        EXPECT_FLOAT_EQ(drop->getRotation(), c.rotation);
        EXPECT_FLOAT_EQ(drop->getScaleX(), c.randomScale ? scales[i % 3] : 1.0f) << "drop " << i;
        // The order of the tests matters: 12 divides by both 3 and 4 and gets 1.1, not 1.2. Drop 4
        // gets 1.2, drop 5 gets 1.3 and drop 1 starts right on the edge at 1.0.
        const float share = i % 3 == 0 ? 1.1f : i % 4 == 0 ? 1.2f : i % 5 == 0 ? 1.3f : 1.0f;
        EXPECT_NEAR(drop->getPositionX(), origin.x + share * vs.width, 1e-3) << "drop " << i;
        // Drops are stacked upwards from the bottom edge: the last of 20 rain drops is at 19 *
        // 0.07 = 1.33 screen heights, the last of 10 stars at 9 * 0.2 = 1.8.
        EXPECT_NEAR(drop->getPositionY(), origin.y + c.spacing * vs.height * i, 1e-3) << "drop " << i;
    }
    EXPECT_NEAR(drops.front()->getPositionX(), origin.x + 1.1f * vs.width, 1e-3);
    EXPECT_NEAR(drops.front()->getPositionY(), origin.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WeatherWaveTest,
                         ::testing::Values(WaveCase{WeatherKind::Rain, "bg3_yu.jpg", 20, 0.07, 45, false},
                                           WaveCase{WeatherKind::Snow, "bg4_xue.png", 20, 0.07, 0, true},
                                           WaveCase{WeatherKind::Meteor, "bg5_xing.png", 10, 0.2, 0, true}));

TEST(WeatherScaleTest, SnowAndStarScalesStayBetweenATenthAndNineTenths) {
    // A plain TEST has no fixture, so the engine is brought up here and lives to the end of the
    // test.
    testsupport::HeadlessEngine engine;
    AppDelegate::loadResoures();
    auto parent = Node::create();
    GameScene::NodeList<Sprite> drops;
    // Thirty rounds of 20 flakes and 10 stars make 900 drops, about 100 for each of the nine
    // scales, so a scale missing by chance is next to impossible.
    for (int wave = 0; wave < 30; ++wave) {
        createWeatherWave(WeatherKind::Snow, parent.get(), drops);
        createWeatherWave(WeatherKind::Meteor, parent.get(), drops);
    }
    std::vector<int> seen(10, 0);
    for (const auto& d : drops) {
        // Adding a half rounds to the nearest tenth; plain truncation could turn a scale stored as
        // slightly under 0.7 into 6.
        const int tenths = static_cast<int>(d->getScaleX() * 10 + 0.5f);
        ASSERT_GE(tenths, 1);
        ASSERT_LE(tenths, 9);
        ++seen[tenths];
    }
    for (int t = 1; t <= 9; ++t)
        EXPECT_GT(seen[t], 0) << "scale " << t << "/10 never drawn";
}

struct FallCase {
    const char* name;
    WeatherKind kind;
    bool run; ///< the run's rules, else the collection screen's
    Vec2 from;
    Vec2 to;
    bool stays;
};

class WeatherFallTest : public testsupport::EngineTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(WeatherFallTest, OneStepMovesADropAndRetiresItWhenItLeft) {
    const FallCase c = GetParam();
    auto parent = Node::create();
    // The test keeps its own reference, so the drop can still be examined after moveWeatherDrops()
    // has taken it off the list and its parent.
    auto drop = Sprite::create();
    drop->setPosition(c.from);
    parent->addChild(drop, kZWeatherDrops);
    GameScene::NodeList<Sprite> drops{drop};

    moveWeatherDrops(c.kind, drops, c.run ? kRunWeather : kCollectionWeather);

    // The position is checked for drops that leave as well: a drop is moved first and judged by
    // where it lands.
    EXPECT_FLOAT_EQ(drop->getPositionX(), c.to.x);
    EXPECT_FLOAT_EQ(drop->getPositionY(), c.to.y);
    EXPECT_EQ(drops.size(), c.stays ? 1u : 0u);
    EXPECT_EQ(drop->getParent(), c.stays ? parent.get() : nullptr);
}

// A drop leaves when y falls below 0, so 10 to 0 stays and 5 to -5 goes. Passing the left edge
// counts in the run but not in the collection, where a flake at x = -2 stays. Stars also fall
// faster there, by 20 and 20 instead of 10 and 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeatherFallTest,
    ::testing::Values(
        FallCase{"RunRain", WeatherKind::Rain, true, {300, 500}, {290, 490}, true},
        FallCase{"RunSnow", WeatherKind::Snow, true, {300, 500}, {293, 490}, true},
        FallCase{"RunStar", WeatherKind::Meteor, true, {300, 500}, {290, 485}, true},
        FallCase{"CollectionRain", WeatherKind::Rain, false, {300, 500}, {290, 490}, true},
        FallCase{"CollectionSnow", WeatherKind::Snow, false, {300, 500}, {293, 490}, true},
        FallCase{"CollectionStar", WeatherKind::Meteor, false, {300, 500}, {280, 480}, true},
        FallCase{"RunBelowBottom", WeatherKind::Rain, true, {300, 5}, {290, -5}, false},
        FallCase{"RunOnBottomStays", WeatherKind::Rain, true, {300, 10}, {290, 0}, true},
        FallCase{"RunPastLeftEdgeHigh", WeatherKind::Snow, true, {5, 900}, {-2, 890}, false},
        FallCase{"CollectionPastLeftEdgeStays", WeatherKind::Snow, false, {5, 900}, {-2, 890}, true},
        FallCase{"CollectionBelowBottom", WeatherKind::Meteor, false, {300, 15}, {280, -5}, false}),
    [](const auto& param) { return std::string(param.param.name); });

class WeatherFallOrderTest : public testsupport::EngineTest {};

TEST_F(WeatherFallOrderTest, EveryDropStepsOnceWhenOthersLeaveOnTheWay) {
    auto parent = Node::create();
    GameScene::NodeList<Sprite> drops;
    // The first and third drops end at -5 and -7 and leave; both have a survivor right behind
    // them, which a loop that mishandles its index on removal would skip or move twice.
    const float startY[] = {5, 400, 3, 800};
    for (float y : startY) {
        auto d = Sprite::create();
        d->setPosition(Vec2(300, y));
        parent->addChild(d);
        drops.emplace_back(d);
    }
    // Held by reference because the indexes shift during the move: the drop at 1 ends up at 0 and
    // the one at 3 at 1.
    const Ptr<Node> second = drops[1], fourth = drops[3];
    moveWeatherDrops(WeatherKind::Rain, drops, kRunWeather);
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0], second);
    EXPECT_EQ(drops[1], fourth);
    EXPECT_FLOAT_EQ(second->getPositionY(), 390);
    EXPECT_FLOAT_EQ(fourth->getPositionY(), 790);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(BlockRunTest, TheSceneBuildersTimersBringAWaveEveryPeriodAndOldDropsFallOn) {
    freeze();
    layer->initBackgroundThree(); // starts the rain
    // The rain period of 0.8 seconds is 48 steps at 60 a second. There is nothing after 47, one
    // wave by 49, still one at 95 and the second by 97, just past 96.
    engine.step(47);
    EXPECT_TRUE(layer->weather().drops(WeatherKind::Rain).empty());
    engine.step(2);
    ASSERT_EQ(layer->weather().drops(WeatherKind::Rain).size(), 20u);
    engine.step(46);
    EXPECT_EQ(layer->weather().drops(WeatherKind::Rain).size(), 20u);
    engine.step(2);
    EXPECT_EQ(layer->weather().drops(WeatherKind::Rain).size(), 40u);

    layer->initBackgroundFour(); // rain stops, snow starts
    const Ptr<Node> lastDrop = layer->weather().drops(WeatherKind::Rain).back();
    const Vec2 before = lastDrop->getPosition();
    // One step more than a period, so a rain timer still running would have added a third wave by
    // now.
    engine.step(49);
    EXPECT_EQ(layer->weather().drops(WeatherKind::Rain).size(), 40u) << "no new rain";
    EXPECT_EQ(layer->weather().drops(WeatherKind::Snow).size(), 20u);
    // The layer is frozen, so the drops hang still until they are moved by hand; that is why the
    // earlier position is off by just one step of 10.
    layer->rainMove();
    EXPECT_FLOAT_EQ(lastDrop->getPositionX(), before.x - 10);
    EXPECT_EQ(lastDrop->getParent(), layer) << "drops already falling finish their fall";

    layer->initBackgroundFive(); // snow stops, stars start
    // Stars come once a second, so nothing shows after 59 steps and the first wave is there by 61.
    // That is also beyond the 48 steps of a snow period, so the unchanged snow count proves its
    // timer stopped.
    engine.step(59);
    EXPECT_TRUE(layer->weather().drops(WeatherKind::Meteor).empty());
    engine.step(2);
    EXPECT_EQ(layer->weather().drops(WeatherKind::Meteor).size(), 10u);
    EXPECT_EQ(layer->weather().drops(WeatherKind::Snow).size(), 20u);
}

TEST_F(BlockRunTest, TheMovingRunClearsAWaveOnceItHasCrossedTheScreen) {
    freeze();
    // nothing may end the run while the drops fall
    changeSpawnState(*layer, [](RunSpawner::State& s) { s.spawnInnerBlocks = false; });
    layer->createRain();
    layer->createMeteor();
    // freeze() has stopped the layer, so the running flag and the frame update are both switched
    // on again to let the run move the drops itself.
    layer->isRunning = true;
    layer->scheduleUpdate();
    engine.step(1);
    EXPECT_EQ(layer->weather().drops(WeatherKind::Rain).size(), 19u)
        << "the first drop starts on the bottom edge and leaves at once";
    EXPECT_EQ(layer->weather().drops(WeatherKind::Meteor).size(), 9u);
    // The top drops start 1.0 W right of the left edge and far above the screen: they are still falling
    // just before they reach the left edge, and every drop of a wave has left once 1.3 W are crossed.
    const float width = visible().width;
    engine.step(static_cast<int>(width / 10) - 2);
    EXPECT_FALSE(layer->weather().drops(WeatherKind::Rain).empty());
    EXPECT_FALSE(layer->weather().drops(WeatherKind::Meteor).empty());
    // Rain and stars both move 10 points left per step in the run, so one count serves both. For a
    // width of 640 it comes to 1 + 62 + 22 = 85 steps, or 850 points, more than the 832 of 1.3
    // widths.
    engine.step(static_cast<int>(0.3f * width / 10) + 3);
    EXPECT_TRUE(layer->weather().drops(WeatherKind::Rain).empty());
    EXPECT_TRUE(layer->weather().drops(WeatherKind::Meteor).empty());
}

} // namespace
