#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Replaces `path` with `data` so that a reader, a crash or a full disk never leaves a part of it: the
/// bytes go to a temporary file beside it, every write and the close are checked, the file is synced and
/// only then renamed over the old one. On failure the old file is kept, `why` says what failed and
/// nothing is left behind.
bool writeFileAtomically(const std::string& path, std::string_view data, std::string* why = nullptr);

} // namespace engine
