// Only the backend may speak SDL: everything else must stay testable as plain C++.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(SdlConfinement, OnlyBackendIncludesSdlHeaders) {
    const fs::path root = BRUMBLET_SOURCE_DIR;
    // The raw-SDL floors of the benchmarks are what the engine is measured against: SDL with nothing between.
    const std::vector<fs::path> allowed{root / "engine" / "backend", root / "bench" / "raw"};
    // The name must begin with SDL right after the quote or bracket: <SDL3/SDL.h> matches,
    // "engine/SDL.h" does not. The anchor at the line start leaves commented-out includes alone.
    const std::regex sdlInclude(R"(^\s*#\s*include\s*[<"]SDL[^>"]*[>"])");
    std::vector<std::string> offenders;
    size_t scanned = 0;
    for (const char* top : {"engine", "game", "tests", "bench"}) {
        if (!fs::exists(root / top)) continue;
        for (auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file()) continue;
            auto ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc") continue;
            ++scanned;
            // A path inside an allowed directory has a relative form without a leading "..". Seen
            // from engine/backend, engine/scene/Node.cpp becomes ../scene/Node.cpp and is scanned.
            if (std::any_of(allowed.begin(), allowed.end(), [&](const fs::path& dir) {
                    auto rel = fs::relative(entry.path(), dir);
                    return !rel.empty() && rel.native().rfind("..", 0) != 0;
                }))
                continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line))
                if (std::regex_search(line, sdlInclude))
                    offenders.push_back(entry.path().string() + ": " + line);
        }
    }
    // Without this a wrong root would find no files and the test would pass having checked
    // nothing.
    EXPECT_GT(scanned, 20u);
    // The list is joined only on failure, as the streamed message is not evaluated otherwise.
    EXPECT_TRUE(offenders.empty()) << [&] {
        std::string all;
        for (auto& o : offenders)
            all += o + "\n";
        return all;
    }();
}
