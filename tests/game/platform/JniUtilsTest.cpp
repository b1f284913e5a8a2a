/*
 * Checks the two text conversions between UTF-8 and UTF-16, first each on its own and then as a
 * round trip over boundary code points. Malformed input is replaced by U+FFFD instead of being
 * dropped or refused. The last test covers the answers of the Java helpers while no Java VM
 * exists.
 */
#include "platform/JniUtils.h"

#include <gtest/gtest.h>

TEST(JniUtilsTest, Utf8BecomesUtf16WithBadBytesReplaced) {
    // Each rejected byte costs one U+FFFD, so the two bytes left of a cut three-byte sequence give
    // two.
    const std::pair<std::string, std::u16string> cases[] = {
        {"abc", u"abc"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\xC3\xA9\xE6\xA0\x91", u"\u00E9\u6811"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xC0\x80", u"\uFFFD\uFFFD"}, // overlong NUL, as modified UTF-8 writes it
        {"\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"}, // an encoded surrogate pair
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},                     // past U+10FFFF
        {"x\xE6\xA0", u"x\uFFFD\uFFFD"},                                       // cut short
        {"\x80z", u"\uFFFDz"},
    };
    for (const auto& [utf8, utf16] : cases)
        EXPECT_TRUE(JniUtils::utf8ToUtf16(utf8) == utf16) << utf8;
}

TEST(JniUtilsTest, Utf16BecomesUtf8AndRoundTrips) {
    EXPECT_EQ(JniUtils::utf16ToUtf8(u"\U0001F333 tree \u6811"), "\xF0\x9F\x8C\xB3 tree \xE6\xA0\x91");
    EXPECT_EQ(JniUtils::utf16ToUtf8(std::u16string(u"\xD83D", 1) + u"x"), "\xEF\xBF\xBDx")
        << "lone surrogate";
    EXPECT_EQ(JniUtils::utf16ToUtf8(std::u16string(u"\xDE00", 1)), "\xEF\xBF\xBD");
    std::string all;
    // Edges where the UTF-8 length changes: U+07FF is the last two-byte code point, U+0800 the
    // first of three bytes, U+10000 the first of four.
    for (char32_t cp : {U'\0', U'A', U'\u07FF', U'\u0800', U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
        std::u32string one(1, cp);
        std::u16string u16;
        if (cp >= 0x10000) {
            // For U+10FFFF the offset is 0xFFFFF, which gives the pair 0xDBFF, 0xDFFF.
            u16 += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            u16 += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            u16 += static_cast<char16_t>(cp);
        }
        std::string utf8 = JniUtils::utf16ToUtf8(u16);
        EXPECT_TRUE(JniUtils::utf8ToUtf16(utf8) == u16) << static_cast<uint32_t>(cp);
    }
}

TEST(JniUtilsTest, WithoutAJavaVmThereIsNoEnvironment) {
    ASSERT_EQ(JniUtils::getJavaVM(), nullptr);
    EXPECT_EQ(JniUtils::getEnv(), nullptr);
    EXPECT_FALSE(JniUtils::callStaticVoid(nullptr, nullptr, nullptr, {"https://x"}));
    EXPECT_EQ(JniUtils::hashMapFromDictionary(nullptr, nullptr), nullptr);
}
