// Key screens of the real game, played headless from input scripts, compared with committed pictures.
// After an intended change of the look, `tools/golden-update` rewrites the pictures; look at them first.
#include "engine/backend/ImageCodec.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kReferenceDir = fs::path(BRUMBLET_SOURCE_DIR) / "tests" / "data" / "golden";
const char* const kGame = BRUMBLET_BINARY_DIR "/game/brumblet";
// Small pictures keep the references small; the frame fitting is the same at any 9:16 size.
const char* const kSize = "360x640";
// A pixel differs when one of its channels is off by more than this; a few may (font hinting, rounding).
constexpr int kChannelTolerance = 40;
constexpr double kDifferingShare = 0.004;

struct Session {
    const char* script; ///< in the reference folder; its "screenshot" lines name the pictures
    const char* language;
};

const Session kSessions[] = {{"title.txt", "en"},
                             {"title-zh.txt", "zh"},
                             {"climb.txt", "en"},
                             {"fall.txt", "en"},
                             {"fall-zh.txt", "zh"}};

bool updating() {
    const char* v = std::getenv("BRUMBLET_GOLDEN_UPDATE");
    return v && std::string(v) == "1";
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The script with every screenshot sent into `outDir`; also the pictures it takes and its last frame.
std::string redirectScreenshots(const std::string& script, const fs::path& outDir,
                                std::vector<std::string>& shots, long& lastFrame) {
    std::istringstream in(script);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        long frame = 0;
        std::string verb, file;
        if (line.empty() || line[0] == '#' || !(words >> frame >> verb)) {
            out << line << "\n";
            continue;
        }
        lastFrame = std::max(lastFrame, frame);
        if (verb == "screenshot" && words >> file) {
            shots.push_back(file);
            out << frame << " screenshot " << (outDir / file).string() << "\n";
        } else {
            out << line << "\n";
        }
    }
    return out.str();
}

int runGame(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Share of pixels that differ by more than the tolerance; 1 when the sizes differ.
double differingShare(const engine::Image& a, const engine::Image& b) {
    if (a.width != b.width || a.height != b.height || a.empty()) return 1.0;
    size_t differing = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        if (worst > kChannelTolerance) ++differing;
    }
    return double(differing) / double(size_t(a.width) * a.height);
}

class GoldenScreensTest : public ::testing::TestWithParam<Session> {};

TEST_P(GoldenScreensTest, LookAsCommitted) {
    const Session& s = GetParam();
    const fs::path work = fs::temp_directory_path() / ("brumblet-golden-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "data");

    std::vector<std::string> shots;
    long lastFrame = 0;
    const std::string script = readFile(kReferenceDir / s.script);
    ASSERT_FALSE(script.empty()) << s.script;
    { std::ofstream(work / "script.txt") << redirectScreenshots(script, work, shots, lastFrame); }
    ASSERT_FALSE(shots.empty()) << s.script << " takes no pictures";
    ASSERT_EQ(runGame({kGame, "--headless", "--frames", std::to_string(lastFrame + 1), "--seed", "5",
                       "--size", kSize, "--lang", s.language, "--data-dir", (work / "data").string(),
                       "--script", (work / "script.txt").string()}),
              0);

    for (const std::string& shot : shots) {
        SCOPED_TRACE(shot);
        const fs::path reference = kReferenceDir / shot;
        if (updating()) {
            fs::copy_file(work / shot, reference, fs::copy_options::overwrite_existing);
            continue;
        }
        const engine::Image actual = engine::decodeImage(readFile(work / shot));
        const engine::Image expected = engine::decodeImage(readFile(reference));
        ASSERT_FALSE(expected.empty()) << "no reference " << reference << " (tools/golden-update writes it)";
        const double share = differingShare(actual, expected);
        if (share > kDifferingShare) {
            const fs::path kept = fs::path(BRUMBLET_BINARY_DIR) / "golden-actual";
            fs::create_directories(kept);
            fs::copy_file(work / shot, kept / shot, fs::copy_options::overwrite_existing);
            ADD_FAILURE() << share * 100 << "% of the pixels differ; the new picture is " << (kept / shot);
        }
    }
    fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Sessions, GoldenScreensTest, ::testing::ValuesIn(kSessions),
                         [](const ::testing::TestParamInfo<Session>& p) {
                             std::string name = p.param.script;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
