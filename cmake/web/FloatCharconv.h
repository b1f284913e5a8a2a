#pragma once
// The browser toolchain's C++ library (emscripten 3.1.6) declares std::from_chars and std::to_chars for
// integers only. The browser build includes this into every file so the floating-point forms the game
// uses exist there too; engine/backend/WebCharconv.cpp implements them.
#include <charconv>

namespace std {

from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format format = chars_format::general);
to_chars_result to_chars(char* first, char* last, double value);

} // namespace std
