/*
 * Looks up a colour's letter and tint by an index that starts at 1, in one shared table. Each
 * lookup checks the range before subtracting 1, so index 1 reads row 0 and index 7 reads row 6.
 */
#include "core/ColorIndex.h"

#include "engine/scene/Node.h"

#include <array>

namespace {

struct ColorEntry {
    char letter;
    engine::Color3B tint;
};

// Index 7 is black on purpose: its monster is the dark one.
constexpr std::array<ColorEntry, kColorCount> kColors{{
    {'b', {103, 177, 247}},
    {'d', {115, 103, 247}},
    {'g', {63, 208, 200}},
    {'o', {255, 139, 25}},
    {'r', {254, 66, 109}},
    {'v', {182, 57, 219}},
    {'y', {0, 0, 0}},
}};

} // namespace

std::string colorLetter(int index) {
    if (!isColorIndex(index)) return {};
    return std::string(1, kColors[index - 1].letter);
}

std::optional<engine::Color3B> colorTint(int index) {
    if (!isColorIndex(index)) return std::nullopt;
    return kColors[index - 1].tint;
}

// Goes through colorTint, so index 0 or 8 yields no tint and the node is left alone, as is a null
// node.
void setMyColor(engine::Node* node, int index) {
    auto tint = colorTint(index);
    if (node && tint) node->setColor(*tint);
}
