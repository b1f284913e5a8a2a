#pragma once
#include <string>
#include <string_view>

/// The addresses the game links to: its store pages and the maker's social pages. Each is a format with
/// one "%s", filled by substitution (never by a printf-style call).
class PlatformLinks {
public:
    static constexpr const char* kPackageId = "com.quonz.Brumblet";
    static constexpr const char* kGooglePlayFormat = "https://play.google.com/store/apps/details?id=%s";
    /// Tencent's application market, the one that serves the same ad network's players.
    static constexpr const char* kChineseMarketFormat = "https://sj.qq.com/appdetail/%s";
    static constexpr const char* kMakerId = "quonz";
    static constexpr const char* kWeiboFormat = "https://weibo.com/%s";
    static constexpr const char* kFacebookFormat = "https://www.facebook.com/%s";

    /// The format with its one "%s" replaced by the value (a format without "%s" is returned unchanged).
    static std::string fill(std::string_view format, std::string_view value);
    /// The game's store page: the Chinese market when the device is Chinese, else Google Play.
    static std::string storePage(bool chinese);
    /// The maker's social page: Weibo when the device is Chinese, else Facebook.
    static std::string socialPage(bool chinese);
};
