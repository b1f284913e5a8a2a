// Files the game replaces (pictures, state dumps, recorded scripts) on a disk that fills up mid-write.
#include "engine/backend/ImageCodec.h"
#include "engine/services/FileUtils.h"
#include "support/StoreFixture.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace engine;
using storetest::bytesOf;
namespace fs = std::filesystem;

namespace {

// The file-size limit fails writes past it the way a full disk does, for this process only.
class DiskFullAfter {
public:
    // SIGXFSZ ends the process by default, so it is ignored before the limit drops; an oversized
    // write then returns an error instead. Only the soft limit is lowered, which lets the
    // destructor raise it again without privileges.
    explicit DiskFullAfter(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskFullAfter() {
        // The limit goes back up before the signal handler returns, so no write can meet the low
        // limit with the signal active.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// Fixed-seed noise gives the same picture on every run and hardly compresses, so the 200 x 200 one
// (160000 bytes of pixels) still encodes to more than the 4096-byte limit. The top byte of x is
// used because the low bits of such a generator repeat quickly.
Image noise(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    uint32_t x = 12345;
    for (auto& b : img.rgba) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return img;
}

TEST(AtomicFile, AFullDiskKeepsThePreviousFileAndSaysSo) {
    const fs::path dir = fs::temp_directory_path() / ("brumblet-atomic-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const Image big = noise(200, 200), small = noise(8, 8);
    struct Case {
        const char* file;
        std::function<bool(const std::string&, bool large)> save;
    };
    const Case cases[] = {
        {"dump.json",
         [](const std::string& p, bool large) {
             return FileUtils::writeFileAtomically(p, std::string(large ? 90000 : 10, 'j'));
         }},
        {"share.png", [&](const std::string& p, bool large) { return savePng(large ? big : small, p); }},
        {"paused.jpg", [&](const std::string& p, bool large) { return saveJpg(large ? big : small, p); }},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / c.file).string();
        ASSERT_TRUE(c.save(path, false)) << c.file;
        const std::string good = bytesOf(path);
        ASSERT_FALSE(good.empty());
        testing::internal::CaptureStderr();
        bool saved = true;
        {
            // The inner scope lifts the limit before the results are read and checked.
            DiskFullAfter full(4096);
            saved = c.save(path, true);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(saved) << c.file;
        EXPECT_TRUE(bytesOf(path) == good) << c.file << ": the previous file must stay";
        EXPECT_NE(err.find(path), std::string::npos) << err;
        size_t files = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
            ++files;
        // Files of earlier cases stay in the folder, so case index + 1 are expected: the third
        // case must see exactly 3.
        EXPECT_EQ(files, size_t(&c - cases) + 1) << "no temporary file is left behind";
    }
    fs::remove_all(dir);
}

} // namespace
