#include "core/StringReplace.h"

void StringReplace(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern would match everywhere and never advance.
    if (from.empty()) return;
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}
