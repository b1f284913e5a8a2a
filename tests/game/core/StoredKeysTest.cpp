// The stored keys are a contract with every existing installation: a renamed or retyped key silently
// loses what players have kept. The texts and types here are written out on purpose, not taken from the
// catalogue, and every store call in the game's sources must go through a catalogued name of the
// matching type.
#include "core/StoredKeys.h"
#include "support/SourceScan.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

namespace {

struct KeyRow {
    const char* constant;
    const char* text;
    StoredKey::Type type;
    bool boolDefault;
};

using T = StoredKey::Type;
const KeyRow kExpected[] = {
    {"kKeyOpenGameCount", "OpenGameCount", T::Int, false},
    {"kKeyIsPlayAnimation", "isPlayAnimation", T::Bool, true},
    {"kKeyFirstGameScene", "FIRSTGAMESCENE", T::Int, false},
    {"kKeyNewGuide", "NEWGUIDE", T::Int, false},
    {"kKeyTopScore", "TOPSCORE", T::Int, false},
    {"kKeyCollision", "COLLISION", T::Int, false},
    {"kKeyDeathCount", "DEATH_COUNT", T::Int, false},
    {"kKeyAllScoreAdd", "ALL_SCORE_ADD", T::Int, false},
    {"kKeyFileShare", "File_Share", T::Int, false},
    {"kKeyShowRateDay", "ShowRateDay", T::String, false},
    {"kKeyPlaySounds", "PlaySounds", T::Bool, true},
    {"kKeyPlayBackground", "PlayBackground", T::Bool, true},
    {"kKeyFileChristmas", "File_Christmas", T::Int, false},
};

TEST(StoredKeys, TheCatalogueKeepsEveryNameTypeAndDefault) {
    ASSERT_EQ(kStoredKeys.size(), std::size(kExpected));
    for (size_t i = 0; i < kStoredKeys.size(); ++i) {
        SCOPED_TRACE(kExpected[i].text);
        EXPECT_STREQ(kStoredKeys[i].name, kExpected[i].text);
        EXPECT_EQ(kStoredKeys[i].type, kExpected[i].type);
        if (kExpected[i].type == T::Bool) {
            EXPECT_EQ(kStoredKeys[i].boolDefault, kExpected[i].boolDefault);
        }
    }
}

TEST(StoredKeys, EveryStoreCallInTheGameUsesACataloguedKeyOfItsType) {
    std::map<std::string, T> typeOf;
    for (const KeyRow& row : kExpected)
        typeOf[row.constant] = row.type;
    const std::map<std::string, T> typeOfCall = {
        {"Integer", T::Int}, {"Bool", T::Bool}, {"String", T::String}};
    // The catalogue itself and the code that walks it are the only places that pass a key variable.
    const std::regex call(
        R"((get|set)(Integer|Bool|String|Float|Double)ForKey\(\s*([A-Za-z_][A-Za-z0-9_:.>-]*|"))");
    int checked = 0;
    for (const testsupport::SourceFile& file : testsupport::gameSources()) {
        const std::string code = testsupport::withoutComments(file.text);
        for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it) {
            const std::string kind = (*it)[2], key = (*it)[3];
            SCOPED_TRACE(file.path + ": " + it->str());
            if (key.rfind("kKey", 0) != 0) {
                // Only generic code walks keys it is given; it never names one.
                EXPECT_NE(key, "\"") << "a stored key written as a literal, not through the catalogue";
                continue;
            }
            ASSERT_TRUE(typeOf.count(key)) << "a key the catalogue does not hold";
            ASSERT_TRUE(typeOfCall.count(kind)) << "stored keys are ints, bools and strings only";
            EXPECT_EQ(typeOfCall.at(kind), typeOf.at(key)) << "read or written as the wrong type";
            ++checked;
        }
    }
    EXPECT_GT(checked, 30) << "the scan found too few store calls: the pattern no longer matches the code";
}

} // namespace
