/*
 * Checks that the boolean argument picks between two store pages and two social pages, and that a
 * link format is filled by plain text replacement.
 */
#include "platform/PlatformLinks.h"

#include <gtest/gtest.h>

TEST(PlatformLinksTest, StoreAndSocialPagesFollowTheDeviceLanguage) {
    EXPECT_EQ(PlatformLinks::storePage(false),
              "https://play.google.com/store/apps/details?id=com.quonz.Brumblet");
    EXPECT_EQ(PlatformLinks::storePage(true), "https://sj.qq.com/appdetail/com.quonz.Brumblet");
    EXPECT_EQ(PlatformLinks::socialPage(false), "https://www.facebook.com/quonz");
    EXPECT_EQ(PlatformLinks::socialPage(true), "https://weibo.com/quonz");
}

TEST(PlatformLinksTest, EveryFormatHasExactlyOnePlaceholderAndFillingIsLiteral) {
    for (const char* f : {PlatformLinks::kGooglePlayFormat, PlatformLinks::kChineseMarketFormat,
                          PlatformLinks::kWeiboFormat, PlatformLinks::kFacebookFormat}) {
        std::string s(f);
        size_t at = s.find("%s");
        ASSERT_NE(at, std::string::npos) << f;
        // Searching on from the character after the percent sign rejects a second placeholder as
        // well as a stray directive.
        EXPECT_EQ(s.find('%', at + 1), std::string::npos) << f;
    }
    // The value is inserted as it is: no second substitution, no format directives honoured.
    EXPECT_EQ(PlatformLinks::fill("a/%s/b", "%s%n%d"), "a/%s%n%d/b");
    // Without a placeholder the value is dropped and the format comes back unchanged.
    EXPECT_EQ(PlatformLinks::fill("no placeholder", "x"), "no placeholder");
}
