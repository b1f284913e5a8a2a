// String tables and the line breaking every text goes through.
#include "FuzzSupport.h"

#include "core/StringMgr.h"
#include "engine/scene/TextLayout.h"

namespace {

int measure(const std::string& s) {
    return static_cast<int>(s.size()) * 7;
}

void breakEveryWay(const std::string& text) {
    for (int width : {0, 1, 60, 400})
        for (const std::string& line : engine::breakLines(text, width, measure))
            if (!engine::isValidUtf8(line)) __builtin_trap(); // labels only ever get valid UTF-8
    (void)engine::containsCjk(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUpEngine();
    breakEveryWay(std::string(reinterpret_cast<const char*>(data), size));
    const std::string path = fuzzsupport::writeInput("string_en.plist", data, size);
    for (const auto& [key, value] : StringMgr::readTable(path))
        breakEveryWay(value.asString());
    return 0;
}
