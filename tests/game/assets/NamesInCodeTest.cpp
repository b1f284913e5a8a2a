// Every frame, picture, sound and string key that the game's code names must exist in what ships: a
// renamed frame shows nothing, a renamed sound is silent and a renamed key shows an empty label, and
// none of them crashes, so only a check of the names themselves notices.
#include "achievements/AchievementLadder.h"
#include "app/AppDelegate.h"
#include "core/ColorIndex.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PlistReader.h"
#include "screens/TimeLimitTips.h"
#include "support/HeadlessEngine.h"
#include "support/SourceScan.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

using namespace engine;

namespace {

// Pictures the game writes into the writable directory rather than reads.
const std::set<std::string> kWrittenPictures = {"screenshoot.png", "zanting.jpg", "widgets-demo.png"};

// Word-like literals in string-table code that are not string keys: the font, notification names, the
// share title, the game's name in share texts and the title's "MAX" lives label.
const std::set<std::string> kNotStringKeys = {
    "Arial", "MESSAGE_COLLECTION", "MESSAGE_DIE", "MESSAGE_GAMEOVER", "vize", "Brumblet", "MAX"};

struct Named {
    std::string name, file;
};

class NamesInCode : public testsupport::EngineTest {
protected:
    void SetUp() override {
        AppDelegate::loadResoures();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(TimeLimitTips::kAtlas);
        for (const auto& source : testsupport::gameSources())
            for (const std::string& literal : testsupport::stringLiterals(source.text))
                literals.push_back({literal, source.path});
    }

    static bool isFrame(const std::string& name) {
        return SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
    }
    static bool isColouredFrame(const std::string& tail) {
        if (isFrame(tail)) return true;
        for (int row = 0; row <= 9; ++row)
            if (isFrame(std::to_string(row) + "_" + tail)) return true;
        return false;
    }
    static bool isFile(const std::string& name) {
        return !FileUtils::getInstance()->fullPathForFilename(name).empty();
    }

    std::vector<Named> literals;
};

TEST_F(NamesInCode, EveryFramePictureSoundAndPlistExists) {
    const std::regex assetName(R"([A-Za-z0-9_./-]+\.(png|jpg|mp3|wav|plist))");
    int checked = 0;
    for (const Named& n : literals) {
        std::smatch m;
        if (!std::regex_match(n.name, m, assetName) || kWrittenPictures.count(n.name)) continue;
        SCOPED_TRACE(n.file + ": \"" + n.name + "\"");
        const std::string ext = m[1];
        if (n.name[0] == '.') continue; // an extension appended to a built name
        ++checked;
        if (n.name[0] == '_') {
            // The tail of a coloured frame: the code puts a colour's letter in front, and perhaps a
            // numbered row before that ("3_b_renwu.png").
            for (int c = 1; c <= kColorCount; ++c)
                EXPECT_TRUE(isColouredFrame(colorLetter(c) + n.name))
                    << "no frame *" << colorLetter(c) + n.name;
        } else if (ext == "png" || ext == "jpg") {
            EXPECT_TRUE(isFrame(n.name) || isFile(n.name)) << "neither a loaded frame nor a file";
        } else {
            EXPECT_TRUE(isFile(n.name)) << "no such file on the search paths";
        }
    }
    EXPECT_GT(checked, 150) << "the scan found too few names: the pattern no longer matches the code";
}

TEST_F(NamesInCode, EveryStringKeyIsInBothTables) {
    // Word-like literals in code that reads the string tables are keys, apart from the listed few.
    std::set<std::string> stringCode;
    for (const auto& source : testsupport::gameSources())
        if (source.text.find("StringMgr") != std::string::npos &&
            source.path.find("core/StringMgr") == std::string::npos)
            stringCode.insert(source.path);
    std::set<std::string> keys;
    const std::regex word("[A-Za-z][A-Za-z0-9_]*");
    for (const Named& n : literals)
        if (stringCode.count(n.file) && std::regex_match(n.name, word) && !kNotStringKeys.count(n.name))
            keys.insert(n.name);
    // Achievement names are built from "Ache" and the achievement's number.
    ASSERT_TRUE(keys.erase("Ache"));
    for (int i = 0; i < kAchievementCount; ++i)
        keys.insert("Ache" + std::to_string(i));
    EXPECT_GT(keys.size(), 40u) << "the scan found too few keys: the pattern no longer matches the code";

    for (const char* table : {"string_en.plist", "string_cn.plist"}) {
        const ValueMap strings = readPlistDictionary(table);
        ASSERT_FALSE(strings.empty()) << table;
        for (const std::string& key : keys)
            EXPECT_FALSE(valueAt(strings, key).asString().empty())
                << table << " has no text for \"" << key << "\"";
    }
}

} // namespace
