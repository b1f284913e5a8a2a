/*
 * Checks literal text replacement and the table of texts that StringMgr loads for the current
 * language. The tests set the language code or the asset root first, then call reload(), and only
 * then read texts. Where the texts must be known, useTable writes an English table of its own and
 * points the asset root at it. StringMgr and FileUtils are singletons, so TearDown brings the
 * shipped assets back for the tests that follow.
 */
#include "core/StringMgr.h"
#include "core/StringReplace.h"
#include "engine/runtime/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PlistReader.h"
#include "support/HeadlessEngine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

TEST(StringReplaceTest, ReplacesLeftToRightWithoutRescanning) {
    struct Case {
        std::string text, from, to, expect;
    };
    // In this source "\\n" is two characters, a backslash and an n, while "\n" is one line break,
    // so the first case shrinks from four characters to three. A backslash without the n is no
    // match, even at the very end of the text.
    const Case cases[] = {
        {"a\\nb", "\\n", "\n", "a\nb"}, {"a\\n\\nb", "\\n", "\n", "a\n\nb"},
        {"a\\b", "\\n", "\n", "a\\b"},  {"trailing\\", "\\n", "\n", "trailing\\"},
        {"aaa", "a", "aa", "aaaaaa"}, // the replacement is never searched again
        {"xyz", "", "q", "xyz"},      // an empty pattern changes nothing
        {"abab", "ab", "", ""},
    };
    for (const Case& c : cases) {
        std::string t = c.text;
        StringReplace(t, c.from, c.to);
        EXPECT_EQ(t, c.expect) << c.text;
    }
}

class StringMgrTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        FileUtils::getInstance()->setAssetRoot(BRUMBLET_ASSET_DIR);
        StringMgr::getInstance()->reload();
    }
    // Asset root with a hand-written English table, so the texts are known here.
    void useTable(const std::string& body) {
        // Here engine is an object inherited from the fixture's base, not the namespace.
        const std::string root = engine.writableDir() + "assets";
        std::filesystem::create_directories(root + "/res");
        // An empty body writes no file at all, which is how a missing table is set up.
        if (!body.empty()) {
            // The unnamed stream closes at the end of this statement, so the table is complete on
            // disk before reload() runs. The body goes in unescaped and must already be
            // well-formed XML.
            std::ofstream(root + "/res/string_en.plist")
                << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << body
                << "</dict></plist>\n";
        }
        FileUtils::getInstance()->setAssetRoot(root);
        StringMgr::getInstance()->reload();
    }
};

TEST_F(StringMgrTest, ChineseOnlyForZh) {
    const auto cn = readPlistDictionary("string_cn.plist");
    const auto en = readPlistDictionary("string_en.plist");
    // If both tables held the same text for Score, the loop below could not tell which one was
    // loaded.
    ASSERT_NE(valueAt(cn, "Score").asString(), valueAt(en, "Score").asString());
    for (const char* code : {"zh", "en", "fr", "ja", ""}) {
        SCOPED_TRACE(code);
        Director::getInstance()->setLanguageCode(code);
        StringMgr::getInstance()->reload();
        const bool zh = std::string(code) == "zh";
        EXPECT_EQ(StringMgr::isChinese(), zh);
        EXPECT_EQ(StringMgr::getInstance()->getValue("Score"), valueAt(zh ? cn : en, "Score").asString());
    }
}

TEST_F(StringMgrTest, TextsOnceDrawnOnlyInChineseHaveAnEnglishTextAndKeepTheirChineseOne) {
    const struct {
        const char* key;
        const char* chinese;
    } cases[] = {{"NewRecord", "新纪录"},
                 {"GuideEnd", "教程结束"},
                 {"GuideGotIt", "懂了"},
                 {"GuideAgain", "没懂"},
                 {"TimeLimitTitle", "游戏健康提醒"},
                 {"TimeLimitText",
                  "今日游戏时间已达上限，为了您的健康，\n\n我们将强制关闭游戏。\n\n理性游戏，享受健康生活"},
                 {"TimeLimitOk", "知道了"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Director::getInstance()->setLanguageCode("zh");
        StringMgr::getInstance()->reload();
        EXPECT_EQ(StringMgr::getInstance()->getValue(c.key), c.chinese);
        Director::getInstance()->setLanguageCode("en");
        StringMgr::getInstance()->reload();
        const std::string english = StringMgr::getInstance()->getValue(c.key);
        // Needs its own check, because all_of is true for an empty text.
        EXPECT_FALSE(english.empty());
        // Chinese characters in UTF-8 consist of bytes from 0x80 up, so one left in the English
        // text fails here. The cast matters where char is signed: byte 0xE6 would count as -26 and
        // pass.
        EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x80;
        })) << english;
    }
}

TEST_F(StringMgrTest, BackslashNBecomesALineBreak) {
    useTable("<key>one</key><string>a\\nb</string>"
             "<key>two</key><string>a\\n\\nb</string>"
             "<key>lone</key><string>a\\b</string>");
    StringMgr* s = StringMgr::getInstance();
    EXPECT_EQ(s->getValue("one"), "a\nb");
    EXPECT_EQ(s->getValue("two"), "a\n\nb");
    EXPECT_EQ(s->getValue("lone"), "a\\b");
    EXPECT_EQ(s->getValue("absent"), "");
    // A second lookup must give the same text, so reading may not change what is stored.
    EXPECT_EQ(s->getValue("one"), s->getValue("one"));
}

TEST_F(StringMgrTest, MissingTableIsAnEmptyTable) {
    useTable("");
    // Score is a key of the shipped table, so an empty answer also shows that no text of that
    // table is left.
    EXPECT_EQ(StringMgr::getInstance()->getValue("Score"), "");
    EXPECT_EQ(StringMgr::getInstance()->getValue("NewAcheTitle"), "");
}

} // namespace

namespace {

TEST_F(StringMgrTest, HugeOrBrokenTextsAreNamedWithTheirFile) {
    // The messages are written while useTable reloads the table, so the capture has to start
    // before it.
    testing::internal::CaptureStderr();
    // 1 << 20 makes a text of 1,048,576 characters. The byte 0xC0 never occurs in valid UTF-8, so
    // the second text is malformed.
    useTable("<key>Score</key><string>Score</string><key>Huge</key><string>" + std::string(1 << 20, 'x') +
             "</string><key>Broken</key><string>ab\xC0</string>");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(StringMgr::getInstance()->getValue("Score"), "Score");
    EXPECT_EQ(StringMgr::getInstance()->getValue("Huge"), "") << "a megabyte text reads as missing";
    EXPECT_EQ(StringMgr::getInstance()->getValue("Broken"), "ab\xC0") << "kept; labels show a replacement";
    for (const char* key : {"\"Huge\"", "\"Broken\""})
        EXPECT_NE(log.find("string_en.plist: the text of " + std::string(key)), std::string::npos) << log;
    EXPECT_EQ(log.find("Score"), std::string::npos) << log;
}

} // namespace
