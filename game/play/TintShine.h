#pragma once
#include "engine/scene/Sprite.h"

#include <string>

/// Lays the untinted "<frame>_shine.png" layer over a sprite that the game tints, so that dark tints
/// (colour 7 is black) keep the art's outline and highlights. Sprites whose frame has no shine layer
/// are left alone.
void addTintShine(engine::Sprite* tinted, const std::string& frameName);

/// Shows the colour's symbol ("symbol_<letter>.png") at the centre of a block, replacing an earlier one,
/// so that the colours can be told apart without seeing hue; other values remove it.
void showColorSymbol(engine::Node* block, int colour);
