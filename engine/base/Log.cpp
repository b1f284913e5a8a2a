#include "engine/base/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace engine {

namespace {

// The Java part's threads log too (settings warnings, a missing Java class), so the sink and the lines
// seen once are shared state behind one lock.
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const LogSink>& sink() {
    static std::shared_ptr<const LogSink> installed;
    return installed;
}

std::set<std::string>& seenOnce() {
    static std::set<std::string> seen;
    return seen;
}

} // namespace

void log(std::string_view line) {
    std::shared_ptr<const LogSink> current;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        current = sink();
    }
    // Called outside the lock: a sink may log itself.
    if (current) {
        (*current)(line);
        return;
    }
    // One write per line, so lines from two threads never interleave.
    std::string out;
    out.reserve(line.size() + 1);
    out.append(line).push_back('\n');
    std::fwrite(out.data(), 1, out.size(), stderr);
}

void logOnce(const std::string& line) {
    bool first;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        first = seenOnce().insert(line).second;
    }
    if (first) log(line);
}

void setLogSink(LogSink newSink) {
    std::lock_guard<std::mutex> lock(logMutex());
    sink() = newSink ? std::make_shared<const LogSink>(std::move(newSink)) : nullptr;
    seenOnce().clear();
}

} // namespace engine
