/*
 * Checks what the desktop layer hands to other programs: web addresses to xdg-open, and shared
 * text to xclip. The programs found on PATH are scripts that write what they were given to files,
 * and the tests compare those files. openUrl returns a process id without waiting, so a test calls
 * waitExit before it reads them, while after share or copyToClipboard it reads them at once. With
 * desktop programs switched off, QPlatform records requests instead, and the call log returns
 * them.
 */
#include "platform/DesktopHost.h"
#include "support/CallLogs.h"

#include "engine/runtime/NotificationCenter.h"
#include "platform/QPlatform.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that doesn't exist reads as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each piece must end in a NUL; text after the last one is dropped. Empty arguments are kept. A
// program started with no arguments also shows as one empty string, since printf runs its format
// once even then.
std::vector<std::string> splitNul(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '\0') {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

// Stand-ins for xdg-open and xclip first on PATH; each records its arguments (NUL-separated) and, for
// xclip, what it read.
class DesktopHostTest : public testing::Test {
protected:
    void SetUp() override {
        char templ[] = "/tmp/brumblet-host-XXXXXX";
        dir_ = mkdtemp(templ);
        for (const char* tool : {"xdg-open", "xclip"}) {
            fs::path script = dir_ / tool;
            // The arguments and the environment are written before cat, which returns only at the
            // end of input. The caller must therefore close the script's input before the script
            // can exit.
            std::ofstream(script) << "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"" << (dir_ / tool).string()
                                  << ".args\"\nenv > \"" << (dir_ / tool).string() << ".env\"\ncat > \""
                                  << (dir_ / tool).string() << ".stdin\"\n";
            fs::permissions(script, fs::perms::owner_all);
        }
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        // The old PATH stays behind the new directory because the scripts need env and cat from
        // it.
        setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
        if (const char* w = std::getenv("WAYLAND_DISPLAY")) oldWayland_ = w;
        // The clipboard tests expect xclip, so a Wayland session on the machine running them must
        // not be visible.
        unsetenv("WAYLAND_DISPLAY");
        // Other tests switch desktop programs off; these start only the stand-ins on PATH.
        QPlatform::setDesktopProgramsEnabled(true);
    }
    void TearDown() override {
        QPlatform::setDesktopProgramsEnabled(false);
        setenv("PATH", oldPath_.c_str(), 1);
        if (!oldWayland_.empty()) setenv("WAYLAND_DISPLAY", oldWayland_.c_str(), 1);
        fs::remove_all(dir_);
    }
    std::vector<std::string> argsOf(const char* tool) {
        return splitNul(readFile(dir_ / (std::string(tool) + ".args")));
    }

    fs::path dir_;
    std::string oldPath_, oldWayland_;
};

// Gives -1 both when the wait fails and when a signal ended the process, so 0 means a normal exit
// with code 0. Once it returns, the script has finished writing its files.
int waitExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(DesktopHostUrlTest, OnlyHttpAndHttpsAddressesAreOpenable) {
    // The scheme may be in any letter case but must start at the first character, so a leading
    // space or dash is refused. Something must follow the two slashes, and a line break within the
    // address is refused as well.
    const std::pair<const char*, bool> cases[] = {
        {"https://weibo.com/quonz", true},
        {"HTTP://Example.com/a?b=c", true},
        {"http://x", true},
        {"https://", false},
        {"ftp://example.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-https://x", false},
        {"", false},
        {"https://a.com/\nrm -rf /", false},
        {"mailto:a@b.c", false},
        {" https://a.com", false},
    };
    for (const auto& [url, ok] : cases)
        EXPECT_EQ(DesktopHost::isOpenableUrl(url), ok) << url;
}

TEST_F(DesktopHostTest, OpenUrlHandsTheAddressOverAsOneArgumentWithoutAShell) {
    // A shell that saw the address would run one of the touch commands in it and create this file.
    const fs::path marker = dir_ / "pwned";
    const std::string url = "https://example.com/a;b?c=$(touch " + marker.string() + ")&d=`touch " +
                            marker.string() + "`'q'\"r\"|s>t";
    pid_t pid = DesktopHost::openUrl(url);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitExit(pid), 0);
    // Comparing the whole list shows both that there is exactly one argument and that no character
    // of it was changed.
    EXPECT_EQ(argsOf("xdg-open"), std::vector<std::string>{url});
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(DesktopHostTest, OpenUrlRefusesOtherSchemesWithoutStartingAnything) {
    EXPECT_EQ(DesktopHost::openUrl("file:///etc/passwd"), -1);
    EXPECT_EQ(DesktopHost::openUrl("sh -c 'touch x'"), -1);
    EXPECT_FALSE(fs::exists(dir_ / "xdg-open.args"));
}

TEST_F(DesktopHostTest, ShareCopiesTextAndLinkToTheClipboardAndPostsNoSuccess) {
    int successes = 0;
    // The callback refers to the local counter, so the observer has to be removed before this test
    // returns.
    engine::NotificationCenter::getInstance()->addObserver(this, "SHARE_SUCCESSFUL_NOTIFICATION",
                                                           [&](engine::Ref*) { ++successes; });
    QPlatform::share("I scored 80 in Brumblet $(x); ", "https://play.google.com/store/apps/details?id=a",
                     "vize", false);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    // Text and link are joined with nothing between them: the space comes from the end of the
    // text. $(x) arrives unexpanded.
    EXPECT_EQ(readFile(dir_ / "xclip.stdin"),
              "I scored 80 in Brumblet $(x); https://play.google.com/store/apps/details?id=a");
    EXPECT_EQ(argsOf("xclip"), (std::vector<std::string>{"-selection", "clipboard"}));
    EXPECT_EQ(successes, 0);
}

TEST_F(DesktopHostTest, DeploymentSettingsInTheEnvironmentReachNoStartedProgram) {
    setenv("KTPLAY_SECRET", "0000000000000000000000000000000000000009", 1);
    setenv("ADGDT_APP_ID", "1000000001", 1);
    setenv("KTPLAY_SECRET_NOTE", "kept: only the exact names are settings", 1);
    pid_t pid = DesktopHost::openUrl("https://example.com/");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitExit(pid), 0);
    EXPECT_TRUE(DesktopHost::copyToClipboard("text"));
    // The checks below use only the recorded files, so the variables can go now and don't reach
    // later tests.
    unsetenv("KTPLAY_SECRET");
    unsetenv("ADGDT_APP_ID");
    unsetenv("KTPLAY_SECRET_NOTE");
    for (const char* tool : {"xdg-open", "xclip"}) {
        const std::string env = readFile(dir_ / (std::string(tool) + ".env"));
        // Looks for the tail of the value rather than the name, so it would be found under another
        // name too.
        EXPECT_EQ(env.find("0000000009"), std::string::npos) << tool;
        EXPECT_EQ(env.find("ADGDT_APP_ID="), std::string::npos) << tool;
        EXPECT_NE(env.find("KTPLAY_SECRET_NOTE=kept"), std::string::npos) << tool;
        EXPECT_NE(env.find("PATH="), std::string::npos) << tool << ": the rest of the environment stays";
    }
}

TEST_F(DesktopHostTest, ClipboardTakesALargeTextWhole) {
    // 3 << 20 is 3,145,728 bytes, far more than a pipe holds by default on Linux, so the text
    // can't be passed in a single buffered write. The four-byte character at the end shows that
    // the tail isn't cut.
    std::string text(3 << 20, 'z');
    text += "\xF0\x9F\x98\x80";
    EXPECT_TRUE(DesktopHost::copyToClipboard(text));
    EXPECT_EQ(readFile(dir_ / "xclip.stdin"), text);
}

TEST_F(DesktopHostTest, WithProgramsOffTheCallsAreOnlyRecorded) {
    // The log must be started before the calls it is to record.
    testsupport::startCallLogs();
    QPlatform::setDesktopProgramsEnabled(false);
    QPlatform::openUrl("https://weibo.com/quonz");
    QPlatform::share("text", "link", "vize", true);
    QPlatform::reportScore(81, "Leaderboard_HighScore");
    QPlatform::setDesktopProgramsEnabled(true);
    using R = QPlatform::Request;
    // The third argument of share is the text and the link already joined, as they would go to the
    // clipboard.
    EXPECT_EQ(testsupport::takePlatformRequests(),
              (std::vector<R>{R{"openUrl", {"https://weibo.com/quonz"}},
                              R{"share", {"vize", "vize", "textlink", "screenshoot.png"}},
                              R{"reportScore", {"81", "Leaderboard_HighScore"}}}));
    testsupport::stopCallLogs();
    // The scripts create these files when they run, so their absence shows that neither program
    // was started.
    EXPECT_FALSE(fs::exists(dir_ / "xclip.stdin"));
    EXPECT_FALSE(fs::exists(dir_ / "xdg-open.args"));
}
