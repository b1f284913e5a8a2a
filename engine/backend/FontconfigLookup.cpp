// Font files on the desktop: fontconfig's match for the pattern.
#include "engine/backend/FontLookup.h"

#include <fontconfig/fontconfig.h>

namespace engine {

std::string findFontFile(const std::string& family, const char* lang, uint32_t mustCover) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (lang) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    // The configuration's rules and then the defaults have to be filled into the pattern before
    // FcFontMatch, which compares complete patterns.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        FcCharSet* charset = nullptr;
        // fontconfig answers with its nearest font even when nothing really fits, so the match
        // itself is asked for the character; without it the path stays empty.
        bool covers =
            mustCover == 0 || (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
                               FcCharSetHasChar(charset, mustCover));
        if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        // The file name and charset belong to the match, so the path is copied out before this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

} // namespace engine
