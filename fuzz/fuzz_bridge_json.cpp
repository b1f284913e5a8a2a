// JSON as the Java part hands it to the native callbacks.
#include "platform/QPlatform.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Json::Value v = QPlatform::parseJson(text);
    (void)v.toStyledString();
    (void)QPlatform::leadingNumber(text);
    return 0;
}
