// Property lists: parse, read every value in every form, write back and parse again.
#include "engine/services/PlistReader.h"

#include <cstdint>
#include <string_view>

namespace {

void touchEveryValue(const engine::Value& v) {
    (void)v.asInt();
    (void)v.asFloat();
    (void)v.asBool();
    (void)v.asString();
    for (const auto& [key, inner] : v.asValueMap())
        touchEveryValue(inner);
    for (const engine::Value& inner : v.asValueVector())
        touchEveryValue(inner);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bool ok = false;
    const engine::Value v =
        engine::parsePlist(std::string_view(reinterpret_cast<const char*>(data), size), &ok);
    touchEveryValue(v);
    if (ok && v.getType() == engine::Value::Type::Map) {
        const std::string written = engine::writePlist(v.asValueMap());
        if (!written.empty()) {
            bool again = false;
            engine::parsePlist(written, &again);
            if (!again) __builtin_trap(); // what the writer writes, the reader must read
        }
    }
    return 0;
}
