/*
 * Checks how the desktop window settings are saved, read back and located. The fixture gives each
 * test a fresh temporary folder, and write() puts raw text there for load() to parse, so malformed
 * files can be tried as easily as saved ones. The location test changes environment variables of
 * the whole process and puts them back at its end.
 */
#include "engine/runtime/DesktopSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class DesktopSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X characters in place, so this must be a writable array.
        char templ[] = "/tmp/brumblet-desktop-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir_ = templ;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string write(const std::string& text) {
        const std::string path = dir_ + "/desktop.ini";
        // The temporary stream closes at the end of this statement, so the text is on file before
        // a caller loads it.
        std::ofstream(path) << text;
        return path;
    }
    std::string dir_;
};

TEST_F(DesktopSettingsTest, WhatIsSavedComesBackAndMakesItsFolder) {
    DesktopSettings s;
    s.fullscreen = true;
    s.width = 900;
    s.height = 500;
    // Neither folder level exists yet, so save has to create both.
    const std::string path = dir_ + "/config/brumblet/desktop.ini";
    ASSERT_TRUE(s.save(path));
    const DesktopSettings back = DesktopSettings::load(path);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_EQ(back.width, 900);
    EXPECT_EQ(back.height, 500);
}

TEST_F(DesktopSettingsTest, BadOrMissingValuesKeepTheDefaults) {
    const struct {
        const char* text;
        bool fullscreen;
        int width, height;
    } cases[] = {
        {"", false, 0, 0},
        {"fullscreen=yes\nwidth=800\n", false, 0, 0},            // a size counts only whole
        {"fullscreen=true\nwidth=-5\nheight=600\n", true, 0, 0}, // out of range
        {"width=99999999999\nheight=700\n", false, 0, 0},
        {"width=640x\nheight=700\n", false, 0, 0},
        {"garbage\n=\nwidth=640\nheight=700\n", false, 640, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DesktopSettings s = DesktopSettings::load(write(c.text));
        // A bad size leaves the flag alone: width=-5 gives 0 x 0 while fullscreen=true still
        // counts.
        EXPECT_EQ(s.fullscreen, c.fullscreen);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
    }
    EXPECT_EQ(DesktopSettings::load(dir_ + "/none.ini").width, 0);
}

TEST_F(DesktopSettingsTest, LivesUnderAnAbsoluteXdgConfigHomeOnly) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string keep = oldXdg ? oldXdg : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", dir_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", "/etc/elsewhere", 1);
    EXPECT_EQ(DesktopSettings::defaultPath(), "/etc/elsewhere/brumblet/desktop.ini");
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ(DesktopSettings::defaultPath(), dir_ + "/.config/brumblet/desktop.ini");
    setenv("HOME", home.c_str(), 1);
    // An unset variable is not the same as an empty one, so it is removed again if it was absent.
    if (oldXdg)
        setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
