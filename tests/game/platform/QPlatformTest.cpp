/*
 * Covers what the platform layer does without Java: reading a match size from text, parsing JSON
 * under a nesting limit and keeping the parsed strings valid UTF-8. The last test makes the
 * Java-backed calls with no VM present and expects them to return quietly.
 */
#include "platform/QPlatform.h"

#include "platform/JniUtils.h"

#include <gtest/gtest.h>

#include <climits>

TEST(QPlatformTest, MatchSizeIsTheLeadingDigits) {
    // Reading stops at the first character that is not a digit, so a sign or space in front gives
    // 0. A number too large for int is held at INT_MAX.
    const std::pair<const char*, int> cases[] = {
        {"42", 42}, {"7 players", 7}, {"12abc34", 12},
        {"abc", 0}, {"", 0},          {"-3", 0},
        {" 5", 0},  {"0009", 9},      {"99999999999999999999", INT_MAX}};
    for (const auto& [text, n] : cases)
        EXPECT_EQ(QPlatform::leadingNumber(text), n) << text;
}

TEST(QPlatformTest, JsonIsParsedWithTheReadersOwnNestingLimit) {
    EXPECT_EQ(QPlatform::parseJson(R"({"playerid":"p","n":[1,2]})")["n"][1].asInt(), 2);
    EXPECT_EQ(QPlatform::parseJson("// note\n[1]").size(), 1u)
        << "comments are allowed as the default reader does";
    // A failed parse is reported as a null value, not by an exception.
    for (const char* bad : {"", "{", "[1,", "{\"a\":}", "nul"})
        EXPECT_TRUE(QPlatform::parseJson(bad).isNull()) << bad;
    // nested(2) is "[[]]". A recursive reader uses stack for each level, so extreme depth has to
    // be refused before the stack runs out.
    auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_FALSE(QPlatform::parseJson(nested(500)).isNull()) << "valid JSON deeper than any real message";
    EXPECT_TRUE(QPlatform::parseJson(nested(100000)).isNull());
}

TEST(QPlatformTest, EveryJsonEscapeBecomesValidUtf8) {
    const std::pair<const char*, std::string> cases[] = {
        {R"(["\udc00"])", "\xEF\xBF\xBD"},
        {R"(["\ud800"])", "\xEF\xBF\xBD"},
        {R"(["x\uDBFFy"])", "x\xEF\xBF\xBDy"},
        {R"(["\ud800\u0041"])", "\xEF\xBF\xBD"
                                "A"},
        {R"(["\ud800\ud800\udc00"])", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
        {R"(["\ud83d\ude00"])", "\xF0\x9F\x98\x80"},
        {R"(["\\udc00"])", "\\udc00"},
        {R"(["\\\udc00"])", "\\\xEF\xBF\xBD"},
        {R"(["a\u00e9\u0000b"])", std::string("a\xC3\xA9\0b", 5)},
    };
    for (const auto& [json, text] : cases) {
        Json::Value v = QPlatform::parseJson(json);
        ASSERT_TRUE(v.isArray()) << json;
        const std::string got = v[0].asString();
        EXPECT_EQ(got, text) << json;
        // Bad bytes would come back as U+FFFD, so text that survives this round trip unchanged is
        // valid UTF-8.
        EXPECT_EQ(JniUtils::utf16ToUtf8(JniUtils::utf8ToUtf16(got)), got) << json << " is not UTF-8";
    }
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
