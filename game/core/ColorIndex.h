#pragma once
#include "engine/base/Geometry.h"

#include <optional>
#include <string>

namespace engine {
class Node;
}

/// Colours are indexes 1..7; each has a letter that prefixes its coloured frames and a tint.
inline constexpr int kColorCount = 7;

inline bool isColorIndex(int index) {
    return index >= 1 && index <= kColorCount;
}

/// "b", "d", "g", "o", "r", "v" or "y"; "" outside 1..7.
std::string colorLetter(int index);

/// The tint of the colour; nothing outside 1..7.
std::optional<engine::Color3B> colorTint(int index);

/// Tints the node with the colour; any other index leaves it as it was.
void setMyColor(engine::Node* node, int index);
