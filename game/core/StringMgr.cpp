#include "core/StringMgr.h"

#include "core/StringReplace.h"
#include "engine/runtime/Director.h"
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
    table_ = engine::readPlistDictionary(tableFile());
}

std::string StringMgr::getValue(const std::string& key) const {
    const engine::Value& v = engine::valueAt(table_, key);
    if (v.isNull()) return {};
    std::string text = v.asString();
    StringReplace(text, "\\n", "\n");
    return text;
}
