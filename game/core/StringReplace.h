#pragma once
#include <string>

/// Replaces every occurrence of `from` in `text` by `to`, left to right; replaced text is not searched
/// again. An empty `from` changes nothing.
void StringReplace(std::string& text, const std::string& from, const std::string& to);
