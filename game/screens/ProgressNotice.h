#pragma once
// The title's small note that the player's progress is not being kept (the store lives in memory only).
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <string>

/// A panel with the headline in the player's language and the store's own reason below it, centred on
/// `centre` and at most `width` points wide. It claims no touches, so nothing under it stops working.
engine::Ptr<engine::Node> createProgressNotice(const std::string& reason, engine::Vec2 centre, float width);
