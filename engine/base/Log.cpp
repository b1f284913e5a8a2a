#include "engine/base/Log.h"

#include <cstdio>
#include <set>

namespace engine {

void log(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void logOnce(const std::string& line) {
    static std::set<std::string> seen;
    if (seen.insert(line).second) log(line);
}

} // namespace engine
