#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Writes one developer-facing line to standard error. Never given a format string: callers build text.
void log(std::string_view line);
/// Logs a line only the first time this exact text is seen, for failures that would repeat every frame.
/// Both are safe to call from any thread.
void logOnce(const std::string& line);

/// Receives every line the engine logs, instead of standard error.
using LogSink = std::function<void(std::string_view line)>;
/// Installs a sink (an empty one restores standard error). Either way logOnce forgets what it has seen,
/// so whoever listens from now on hears each once-only line again.
void setLogSink(LogSink sink);

} // namespace engine
