/*
 * Checks how settings are merged from ini files and an environment lookup, and what is logged
 * about lines that can't be used. loadFrom takes the file paths in order and a function that
 * returns a variable's value or null. A later file overrides an earlier one, and the environment
 * overrides both.
 */
#include "platform/DeploymentSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

class DeploymentSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char templ[] = "/tmp/brumblet-settings-XXXXXX";
        dir_ = mkdtemp(templ);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string write(const char* name, const std::string& body) {
        fs::path p = dir_ / name;
        std::ofstream(p) << body;
        fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
        return p.string();
    }
    fs::path dir_;
};

} // namespace

TEST_F(DeploymentSettingsTest, FilesThenEnvironmentWithLaterSourcesWinning) {
    std::string config = write("config.ini", "[ads]\nADGDT_APP_ID=1111111111\nKTPLAY_KEY=CFG001\n"
                                             "CHARTBOOST_ID=cfg\n");
    // KTPLAY_KEY is in both files, and this later value wins once the spaces and quotes around it
    // are stripped. KTPLAY_SECRET is split at its first equals sign only, so the value keeps the
    // second one.
    std::string writable = write("writable.ini", "# the deployment's own\n  KTPLAY_KEY = \"WRT002\"  \n"
                                                 "; another comment\n\nKTPLAY_SECRET=abc=def\n");
    std::map<std::string, const char*> env{{"CHARTBOOST_ID", "envid"}, {"UNRELATED", "x"}};
    // A path with no file behind it is skipped. The lookup asks count() first because env[k] would
    // insert a missing name.
    auto s = DeploymentSettings::loadFrom({config, writable, (dir_ / "missing.ini").string()},
                                          [&](const char* k) { return env.count(k) ? env[k] : nullptr; });
    EXPECT_EQ(s.get("ADGDT_APP_ID"), "1111111111");
    EXPECT_EQ(s.get("KTPLAY_KEY"), "WRT002");
    EXPECT_EQ(s.get("KTPLAY_SECRET"), "abc=def");
    EXPECT_EQ(s.get("CHARTBOOST_ID"), "envid");
    EXPECT_EQ(s.get("ADMOB_BANNER_ID"), "");
    EXPECT_EQ(s.get("UNRELATED"), "");
    engine::ValueMap d = s.toDictionary();
    // Unset keys are in the dictionary too, so its size depends on the catalogue of keys and not
    // on what was configured.
    ASSERT_EQ(d.size(), 9u);
    for (const char* k : DeploymentSettings::kKeys)
        EXPECT_EQ(d.count(k), 1u) << k;
}

TEST_F(DeploymentSettingsTest, BadLinesAreReportedWithoutTheirText) {
    std::string file = write("bad.ini", "KTPLAY_SECRET 0123456789abcdef\nKTPLAY_SECRTE=fedcba9876543210\n"
                                        "KTPLAY_KEY=AB12CD\n");
    testing::internal::CaptureStderr();
    // The empty function means no environment, so variables set on the machine running the test
    // can't change the result.
    auto s = DeploymentSettings::loadFrom({file}, {});
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.get("KTPLAY_KEY"), "AB12CD");
    EXPECT_EQ(s.get("KTPLAY_SECRET"), "");
    EXPECT_NE(log.find("line 1"), std::string::npos) << log;
    EXPECT_NE(log.find("line 2"), std::string::npos) << log;
    // The first line lacks its equals sign and the second has a misspelled key. Both may hold a
    // real secret, so the log gives line numbers and neither the values nor the unknown key.
    for (const char* secret : {"0123456789abcdef", "fedcba9876543210", "AB12CD", "SECRTE"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(DeploymentSettingsTest, ShippedExampleHoldsEveryKeyWithPlaceholderValues) {
    auto s =
        DeploymentSettings::loadFrom({std::string(BRUMBLET_SOURCE_DIR) + "/docs/deployment.example.ini"}, {});
    // A key added to kKeys but not to the example file fails here.
    for (const char* k : DeploymentSettings::kKeys) {
        const std::string& v = s.get(k);
        EXPECT_FALSE(v.empty()) << k;
        // Placeholders only: every digit zero, every letter an obvious filler.
        for (char c : v)
            EXPECT_TRUE(c == '0' || !std::isdigit(static_cast<unsigned char>(c))) << k << " = " << v;
    }
}
