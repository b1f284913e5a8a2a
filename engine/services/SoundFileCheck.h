#pragma once
#include <string>
#include <string_view>

namespace engine {

/// What is wrong with the bytes of an MP3 or WAV file ("" when they look whole): decoders play a cut-off
/// file quietly to its cut, so this reads the container itself. Other formats are not judged ("").
std::string soundFileProblem(std::string_view bytes);

} // namespace engine
