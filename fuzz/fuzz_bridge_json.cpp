// JSON as the Java part hands it to the native callbacks.
#include "platform/QPlatform.h"

#include <cstdint>
#include <string_view>

// AddressSanitizer keeps every distinct allocation stack it records for good. Its frame-pointer unwinder
// cannot walk the system's jsoncpp, which is built without frame pointers: every frame past the reader's
// allocating function is whatever the deep recursion left on the stack, so nearly every allocation of a
// deeply nested input records a new "stack" (22 M of them, 1.2 GB, after 0.7 M inputs, until the fuzzer's
// memory limit stops the run). Two frames, the allocator and its caller, are all of such a stack that is
// true; reports of bad accesses still unwind their own stack in full.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=2";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Json::Value v = QPlatform::parseJson(text);
    (void)v.toStyledString();
    (void)QPlatform::leadingNumber(text);
    return 0;
}
