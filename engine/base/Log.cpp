#include "engine/base/Log.h"

#include <cstdio>
#include <set>
#include <utility>

namespace engine {

namespace {

LogSink& sink() {
    static LogSink installed;
    return installed;
}

std::set<std::string>& seenOnce() {
    static std::set<std::string> seen;
    return seen;
}

} // namespace

void log(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void logOnce(const std::string& line) {
    if (seenOnce().insert(line).second) log(line);
}

void setLogSink(LogSink newSink) {
    sink() = std::move(newSink);
    seenOnce().clear();
}

} // namespace engine
