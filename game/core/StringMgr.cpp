/*
 * Loads one language's texts into a map and answers lookups from it. The constructor fills the map
 * through reload, which picks the file by the current language. After a language change isChinese
 * answers differently at once, but getValue keeps the old texts until reload runs again.
 */
#include "core/StringMgr.h"

#include "core/StringReplace.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/TextLayout.h"
#include "engine/services/PlistReader.h"

StringMgr* StringMgr::getInstance() {
    static StringMgr* instance = new StringMgr();
    return instance;
}

StringMgr::StringMgr() {
    reload();
}

bool StringMgr::isChinese() {
    return engine::Director::getInstance()->getCurrentLanguage() == engine::LanguageType::Chinese;
}

const char* StringMgr::tableFile() {
    return isChinese() ? "string_cn.plist" : "string_en.plist";
}

void StringMgr::reload() {
    // A missing or broken table reads as an empty map (the reader logs it), so every lookup gives "".
    table_ = readTable(tableFile());
}

engine::ValueMap StringMgr::readTable(const std::string& file) {
    engine::ValueMap table = engine::readPlistDictionary(file);
    for (auto it = table.begin(); it != table.end();) {
        const std::string text = it->second.asString();
        // Only the key is named: the text itself may be huge or unprintable.
        if (text.size() > kMaxTextBytes) {
            engine::log("string table " + file + ": the text of \"" + it->first + "\" is longer than " +
                        std::to_string(kMaxTextBytes) + " bytes; left out");
            // erase returns the entry after the removed one, so the continue must skip the
            // increment below or that entry would go unchecked.
            it = table.erase(it);
            continue;
        }
        if (!engine::isValidUtf8(text))
            engine::log("string table " + file + ": the text of \"" + it->first + "\" is not valid UTF-8");
        ++it;
    }
    return table;
}

std::string StringMgr::getValue(const std::string& key) const {
    const engine::Value& v = engine::valueAt(table_, key);
    if (v.isNull()) return {};
    std::string text = v.asString();
    // The pattern is a backslash followed by an n: the four stored characters a\nb become three,
    // with a real line break in the middle.
    StringReplace(text, "\\n", "\n");
    return text;
}
