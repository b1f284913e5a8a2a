#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace engine {

void log(std::string_view line) {
    // One write per line, so lines from two threads never interleave.
    std::string out;
    out.reserve(line.size() + 1);
    out.append(line).push_back('\n');
    std::fwrite(out.data(), 1, out.size(), stderr);
}

void logOnce(const std::string& line) {
    // The Java part's threads log too (settings warnings, a missing Java class).
    static std::mutex mutex;
    static std::set<std::string> seen;
    bool first;
    {
        std::lock_guard<std::mutex> lock(mutex);
        first = seen.insert(line).second;
    }
    if (first) log(line);
}

} // namespace engine
