#pragma once
#include <functional>

namespace engine {
class Node;
}

/// Every screen claims and swallows all touches, so nothing underneath reacts while it is shown.
void claimAllTouches(engine::Node* screen);
/// Calls `onRelease` for any released key (the back key in practice) and keeps the key from the screens
/// underneath, which would otherwise end the application or leave the run.
void handleKeyReleaseHere(engine::Node* screen, std::function<void()> onRelease);
