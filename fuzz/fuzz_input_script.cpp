// Input scripts as --script reads them.
#include "engine/runtime/InputScript.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<engine::ScriptEvent> events;
    std::string error;
    // The explicit size keeps zero bytes inside the script, and both outputs start empty for each
    // input.
    engine::parseInputScript(std::string(reinterpret_cast<const char*>(data), size), events, error);
    return 0;
}
