#pragma once
// Reads the game's own sources, for tests that check the names the code uses against what ships.
#include <string>
#include <vector>

namespace testsupport {

struct SourceFile {
    std::string path; ///< relative to the source tree, e.g. "game/play/GameScene.cpp"
    std::string text;
};

/// Every .cpp and .h file under game/, in path order.
std::vector<SourceFile> gameSources();

/// The code with its comments blanked out (string and character literals kept as they are).
std::string withoutComments(const std::string& code);

/// The contents of the ordinary string literals in the code (comments skipped, escapes kept as written).
std::vector<std::string> stringLiterals(const std::string& code);

} // namespace testsupport
