// The monsters shown off the run (title, game over, revive) breathe and blink like those in a run.
#include "game/screens/ScreenFixture.h"
#include "play/GameRoles.h"
#include "play/MonsterIdle.h"
#include "screens/GameOver.h"
#include "screens/GameShareGetLife.h"
#include "screens/GameStartUI.h"

#include <functional>

using namespace engine;

namespace {

// Walks the tree depth first, parent before its descendants, and keeps searching below a monster
// it has found. The root itself is not tested. The pointers in out do not own anything, so they
// hold only while the scene lives.
void collectMonsters(Node* root, std::vector<GameRoles*>& out) {
    for (const auto& child : root->getChildren()) {
        if (auto* monster = dynamic_cast<GameRoles*>(child.get())) out.push_back(monster);
        collectMonsters(child.get(), out);
    }
}

struct Screen {
    const char* name;
    std::function<Ptr<Scene>()> make;
};

// A null layer leaves the scene empty, so a failed create shows up in the test as zero monsters
// instead of two.
Ptr<Scene> onItsOwn(Ptr<Layer> layer) {
    auto scene = Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

class MonsterIdleScreensTest : public ScreenTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(MonsterIdleScreensTest, BothMonstersBreatheAndBlinkInTurnWithoutMoving) {
    GameData::getInstance()->roleColorA = 2;
    GameData::getInstance()->roleColorB = 5;
    // The temporary Ptr from make() lives to the end of this statement, so the scene exists for
    // the whole of show().
    show(GetParam().make().get());
    std::vector<GameRoles*> monsters;
    collectMonsters(director()->getRunningScene(), monsters);
    ASSERT_EQ(monsters.size(), 2u);
    std::vector<Vec2> places;
    // -1 means not yet seen shut. The loop stores only the first frame with visible lids: lids
    // seen at frames 90 to 95 leave 90.
    std::vector<int> firstShut(2, -1);
    for (GameRoles* m : monsters) {
        places.push_back(m->getPosition());
        EXPECT_TRUE(m->getActionByTag(monster_idle::kTagBreathe)) << "breathes";
    }
    // At the 60 steps a second that ScreenFixture's seconds() uses, 300 frames are five seconds,
    // the time each monster has to blink once.
    for (int frame = 0; frame < 300; ++frame) {
        engine.step();
        for (size_t i = 0; i < monsters.size(); ++i) {
            ASSERT_EQ(monsters[i]->getPosition(), places[i]) << "frame " << frame;
            Node* lids = monsters[i]->getChildByTag(monster_idle::kTagLids);
            ASSERT_TRUE(lids);
            if (lids->isVisible() && firstShut[i] < 0) firstShut[i] = frame;
        }
    }
    EXPECT_GE(firstShut[0], 0) << "the first blinks";
    EXPECT_GE(firstShut[1], 0) << "the second blinks";
    EXPECT_NE(firstShut[0], firstShut[1]) << "never both at once";
}

INSTANTIATE_TEST_SUITE_P(Screens, MonsterIdleScreensTest,
                         ::testing::Values(Screen{"title", [] { return GameStartUI::createScene(); }},
                                           Screen{"gameOver", [] { return onItsOwn(GameOver::create()); }},
                                           Screen{"revive",
                                                  [] { return onItsOwn(GameShareGetLife::create()); }}),
                         [](const ::testing::TestParamInfo<Screen>& p) { return std::string(p.param.name); });

} // namespace
