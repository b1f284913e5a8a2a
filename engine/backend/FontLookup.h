#pragma once
// For code inside engine/backend only: where the font files are. The desktop asks fontconfig; the browser
// has no fontconfig and picks among the fonts bundled with the page by the same rules.
#include <cstdint>
#include <string>

namespace engine {

/// The file of the best font for a family name and (when not null) a language; when `mustCover` is not
/// 0 the font has to hold that character, so a Latin font is never taken for Chinese. "" when none fits.
std::string findFontFile(const std::string& family, const char* lang, uint32_t mustCover);

} // namespace engine
