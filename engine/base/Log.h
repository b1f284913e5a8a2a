#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Writes one developer-facing line to standard error. Never given a format string: callers build text.
void log(std::string_view line);
/// Logs a line only the first time this exact text is seen, for failures that would repeat every frame.
/// Both are safe to call from any thread.
void logOnce(const std::string& line);

} // namespace engine
