/*
 * Checks the shared game state, the draw of a new colour pair and the lookups from a colour index
 * to a letter and a tint. The state sits in one GameData singleton, which the fixture puts back to
 * its defaults before each test. newRoleColorPair returns nothing: it leaves its result in
 * roleColorA and roleColorB of that singleton, so a test feeds the random source first, calls it
 * and then reads the two fields.
 */
#include "core/GameData.h"
#include "core/ColorIndex.h"
#include "core/ColorPair.h"
#include "core/StoredKeys.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/services/UserDefault.h"
#include "support/HeadlessEngine.h"

#include <deque>

using namespace engine;

namespace {

class GameStateTest : public testsupport::EngineTest {
protected:
    void SetUp() override { GameData::getInstance()->resetToDefaults(); }
};

TEST_F(GameStateTest, FreshInstallReadsTheCatalogueDefaults) {
    const GameData& g = *GameData::getInstance();
    // 2 lies below the 3 to 7 that newRoleColorPair draws for this field, so it can't be left over
    // from a draw.
    EXPECT_EQ(g.roleColorA, 2);
    EXPECT_EQ(g.roleColorB, 3);
    EXPECT_TRUE(g.soundOn);
    EXPECT_TRUE(g.musicOn);
    EXPECT_FALSE(g.guideMode);
    EXPECT_FALSE(g.enteredBackground);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(GameData::getInstance(), &g);

    UserDefault* store = UserDefault::getInstance();
    for (const StoredKey& key : kStoredKeys) {
        SCOPED_TRACE(key.name);
        switch (key.type) {
        case StoredKey::Type::Int:
            EXPECT_EQ(store->getIntegerForKey(key.name, 0), 0);
            break;
        case StoredKey::Type::Bool:
            // Each bool key must read as true on a fresh install, so a new key whose default is
            // false fails here.
            EXPECT_TRUE(store->getBoolForKey(key.name, key.boolDefault));
            break;
        case StoredKey::Type::String:
            EXPECT_EQ(store->getStringForKey(key.name, ""), "");
            break;
        }
    }
}

// Feeds rand32 a fixed sequence so each branch of the pair rule is reached on purpose.
void feedRandom(std::deque<uint32_t> values) {
    setRandomSource([values]() mutable {
        // A used value goes back to the end, so the queue never runs dry: {4, 6} yields 4, 6, 4, 6
        // and so on. The list must not be empty, since front() would then be undefined.
        uint32_t v = values.front();
        values.pop_front();
        values.push_back(v);
        return v;
    });
}

TEST_F(GameStateTest, ColourPairRuleCoversEveryBranch) {
    struct Case {
        uint32_t first, second;
        int expectA, expectB;
    };
    // When both draws give the same index the second moves up by one, except at 7, the highest
    // index, where it steps down. For {9, 13}: 9 % 5 + 3 = 7 and 13 % 7 + 1 = 7, so the second
    // becomes 6.
    const Case cases[] = {
        {0, 0, 3, 1},  // distinct draws are kept: 0 % 5 + 3 = 3, 0 % 7 + 1 = 1
        {4, 6, 7, 6},  // both 7: the second becomes 6
        {0, 2, 3, 4},  // equal at 3: next index
        {1, 3, 4, 5},  // equal at 4
        {2, 4, 5, 6},  // equal at 5
        {3, 5, 6, 7},  // equal at 6
        {9, 13, 7, 6}, // large draws reduce the same way
        {4, 0, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "," << c.second);
        feedRandom({c.first, c.second});
        newRoleColorPair();
        EXPECT_EQ(GameData::getInstance()->roleColorA, c.expectA);
        EXPECT_EQ(GameData::getInstance()->roleColorB, c.expectB);
    }
    // Every combination of draws gives two different colours in range.
    for (uint32_t a = 0; a < 5; ++a)
        for (uint32_t b = 0; b < 7; ++b) {
            feedRandom({a, b});
            newRoleColorPair();
            const GameData& g = *GameData::getInstance();
            EXPECT_NE(g.roleColorA, g.roleColorB);
            EXPECT_TRUE(g.roleColorA >= 3 && g.roleColorA <= 7);
            EXPECT_TRUE(isColorIndex(g.roleColorB));
        }
}

TEST_F(GameStateTest, ColourIndexLettersTintsAndOutOfRange) {
    // The seven colours as players know them; index 7 is black on purpose.
    struct Row {
        int index;
        const char* letter;
        Color3B tint;
    };
    const Row table[] = {
        {1, "b", {103, 177, 247}}, {2, "d", {115, 103, 247}}, {3, "g", {63, 208, 200}},
        {4, "o", {255, 139, 25}},  {5, "r", {254, 66, 109}},  {6, "v", {182, 57, 219}},
        {7, "y", {0, 0, 0}},
    };
    auto sprite = Sprite::create();
    for (const Row& row : table) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(colorLetter(row.index), row.letter);
        // Stops the test before the dereference below, which needs a tint to be there.
        ASSERT_TRUE(colorTint(row.index));
        EXPECT_EQ(*colorTint(row.index), row.tint);
        // White is none of the tints in the table, so the colour read back must come from this
        // row's call.
        sprite->setColor(Color3B::WHITE);
        setMyColor(sprite, row.index);
        EXPECT_EQ(sprite->getColor(), row.tint);
    }
    for (int outside : {0, 8, -1}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(colorLetter(outside), "");
        EXPECT_FALSE(colorTint(outside));
        setMyColor(sprite, 1);
        setMyColor(sprite, outside);
        EXPECT_EQ(sprite->getColor(), table[0].tint); // unchanged by indexes outside 1..7
    }
}

} // namespace
