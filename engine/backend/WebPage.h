#pragma once
// For code inside engine/backend only: what the browser build asks of the page around the canvas.
#include <string>

namespace engine {

/// Replaces the canvas with a plain message (no WebGL, data that cannot be read, the game ended).
void showPageMessage(const std::string& text);
/// Writes the store folder back to the browser's persistent storage when a file in it changed since the
/// last write (or always, when `force` is set); the write itself finishes asynchronously.
void persistStoredFiles(bool force);

} // namespace engine
