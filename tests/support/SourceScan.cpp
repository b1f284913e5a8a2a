/*
 * Collects the game's source files and splits C++ text into code, comments and literals with one
 * small scanner. The scanner hands each character to one callback and each finished string literal
 * to another; withoutComments keeps the first stream, stringLiterals the second. One output
 * character is produced per input character, so offsets and line numbers in the blanked text still
 * match the original.
 */
#include "support/SourceScan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

std::vector<SourceFile> gameSources() {
    namespace fs = std::filesystem;
    const fs::path root(BRUMBLET_SOURCE_DIR);
    std::vector<SourceFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / "game")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files.push_back({fs::relative(entry.path(), root).generic_string(), text.str()});
    }
    // Directory iteration has no specified order; sorting makes the result the same on every
    // machine.
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

namespace {

// Walks the code once, telling comments from literals, so neither a quote inside a comment nor a
// "//" inside a string (a link) is misread. Raw string literals are not used by the game.
template <class OnCode, class OnLiteral>
void walk(const std::string& code, OnCode onCode, OnLiteral onLiteral) {
    size_t i = 0;
    while (i < code.size()) {
        const char c = code[i];
        const char next = i + 1 < code.size() ? code[i + 1] : '\0';
        if (c == '/' && next == '/') {
            // Stops before the newline, which the last branch then passes through as ordinary
            // code.
            while (i < code.size() && code[i] != '\n')
                onCode(' '), ++i;
        } else if (c == '/' && next == '*') {
            size_t end = code.find("*/", i + 2);
            end = end == std::string::npos ? code.size() : end + 2;
            for (; i < end; ++i)
                onCode(code[i] == '\n' ? '\n' : ' ');
        } else if (c == '"' || c == '\'') {
            std::string literal;
            onCode(c);
            for (++i; i < code.size() && code[i] != c; ++i) {
                // Takes the backslash here and leaves the escaped character to the lines below, so
                // an escaped quote doesn't end the literal: "a\"b" yields the four characters
                // a\"b.
                if (code[i] == '\\' && i + 1 < code.size()) literal += code[i], onCode(code[i++]);
                literal += code[i];
                onCode(code[i]);
            }
            // At the end of the text there is no closing quote to emit, but an unfinished string
            // is still reported.
            if (i < code.size()) onCode(code[i++]);
            if (c == '"') onLiteral(literal);
        } else {
            onCode(c);
            ++i;
        }
    }
}

} // namespace

std::string withoutComments(const std::string& code) {
    std::string out;
    out.reserve(code.size());
    walk(
        code, [&](char c) { out += c; }, [](const std::string&) {});
    return out;
}

std::vector<std::string> stringLiterals(const std::string& code) {
    std::vector<std::string> literals;
    walk(
        code, [](char) {}, [&](const std::string& s) { literals.push_back(s); });
    return literals;
}

} // namespace testsupport
