#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// True when the code point is a Chinese, Japanese or Korean character or CJK punctuation.
bool isCjkCodePoint(char32_t c);
/// True when every byte of the text belongs to a well-formed UTF-8 sequence.
bool isValidUtf8(const std::string& text);
/// True when the UTF-8 text holds at least one CJK character.
bool containsCjk(const std::string& utf8);

/// Splits text into the lines a label shows: at every "\n", and, when maxWidth > 0, wherever the next word
/// would pass maxWidth (measured with `measure`). CJK characters may break anywhere; a word longer than
/// the width alone is broken between characters. Bytes that are not valid UTF-8 come out as U+FFFD.
std::vector<std::string> breakLines(const std::string& utf8, int maxWidth,
                                    const std::function<int(const std::string&)>& measure);

} // namespace engine
