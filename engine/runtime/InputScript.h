#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// One scripted input, applied before the step of its frame (screenshots: after it).
struct ScriptEvent {
    enum class Kind { Down, Move, Up, Tap, KeyBack, Background, Foreground, Screenshot };
    uint64_t frame = 0;
    Kind kind = Kind::Tap;
    /// Fractions of the visible size, (0, 0) bottom-left, (1, 1) top-right.
    float x = 0, y = 0;
    int pointer = 0;
    std::string file;
};

/// Parses the input-script text (see README); on a bad line returns false and says which in `error`.
bool parseInputScript(const std::string& text, std::vector<ScriptEvent>& out, std::string& error);

} // namespace engine
