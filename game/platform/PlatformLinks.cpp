/*
 * Builds store and social page addresses by putting an identifier into the format chosen for the
 * device's language.
 */
#include "platform/PlatformLinks.h"

std::string PlatformLinks::fill(std::string_view format, std::string_view value) {
    std::string out(format);
    size_t at = out.find("%s");
    // The value is not scanned again, so a "%s" inside it stays as it is.
    if (at != std::string::npos) out.replace(at, 2, value);
    return out;
}

std::string PlatformLinks::storePage(bool chinese) {
    return fill(chinese ? kChineseMarketFormat : kGooglePlayFormat, kPackageId);
}

std::string PlatformLinks::socialPage(bool chinese) {
    return fill(chinese ? kWeiboFormat : kFacebookFormat, kMakerId);
}
