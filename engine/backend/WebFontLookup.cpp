// Font files in the browser: no fontconfig, only the fonts the page bundles, at the paths Debian installs
// them to. The choice follows what fontconfig makes of the same request on a Debian desktop: Chinese
// (or a character only a CJK font has) goes to WenQuanYi Micro Hei, and every other family, "Arial" and
// "sans-serif" among them, to the metric-compatible Liberation Sans.
#include "engine/backend/FontLookup.h"

#include <cstring>
#include <sys/stat.h>

namespace engine {

namespace {

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr const char* kChineseFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Below this every character the game shows is in Liberation Sans (Latin, Greek, Cyrillic, symbols).
constexpr uint32_t kFirstCjkCharacter = 0x2E80;

std::string ifPresent(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 ? std::string(path) : std::string();
}

} // namespace

std::string findFontFile(const std::string&, const char* lang, uint32_t mustCover) {
    const bool chinese = (lang && (std::strncmp(lang, "zh", 2) == 0 || std::strncmp(lang, "ja", 2) == 0 ||
                                   std::strncmp(lang, "ko", 2) == 0)) ||
                         mustCover >= kFirstCjkCharacter;
    return ifPresent(chinese ? kChineseFont : kLatinFont);
}

} // namespace engine
