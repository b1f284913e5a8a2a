#include "platform/QPlatform.h"

#include "platform/JniUtils.h"

#include <gtest/gtest.h>

#include <climits>

TEST(QPlatformTest, MatchSizeIsTheLeadingDigits) {
    const std::pair<const char*, int> cases[] = {
        {"42", 42}, {"7 players", 7}, {"12abc34", 12},
        {"abc", 0}, {"", 0},          {"-3", 0},
        {" 5", 0},  {"0009", 9},      {"99999999999999999999", INT_MAX}};
    for (const auto& [text, n] : cases)
        EXPECT_EQ(QPlatform::leadingNumber(text), n) << text;
}

TEST(QPlatformTest, JsonIsParsedWithANestingLimit) {
    EXPECT_EQ(QPlatform::parseJson(R"({"playerid":"p","n":[1,2]})")["n"][1].asInt(), 2);
    EXPECT_EQ(QPlatform::parseJson("// note\n[1]").size(), 1u)
        << "comments are allowed as the default reader does";
    for (const char* bad : {"", "{", "[1,", "{\"a\":}", "nul"})
        EXPECT_TRUE(QPlatform::parseJson(bad).isNull()) << bad;
    auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_FALSE(QPlatform::parseJson(nested(QPlatform::kJsonNestingLimit / 2)).isNull());
    EXPECT_TRUE(QPlatform::parseJson(nested(QPlatform::kJsonNestingLimit * 2)).isNull());
    EXPECT_TRUE(QPlatform::parseJson(nested(100000)).isNull());
}

TEST(QPlatformTest, WithoutJavaTheJavaOnlyCallsDoNothing) {
    ASSERT_EQ(JniUtils::getJavaVM(), nullptr);
    QPlatform* p = QPlatform::getInstance();
    EXPECT_EQ(p, QPlatform::getInstance());
    QPlatform::showGDTInterstitial();
    QPlatform::loadConfig();
    QPlatform::showLeaderboard();
    QPlatform::reportScore(120, "Leaderboard_HighScore");
    QPlatform::matchEnded();
    EXPECT_EQ(QPlatform::getMatchDelegate(), nullptr);
}
