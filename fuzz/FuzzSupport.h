#pragma once
// What every fuzz target shares: a headless engine set up once, and a way to hand the input to readers
// that take a file name.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

/// Sets up the engine once: software renderer, silent audio, the shipped assets on the search paths.
void setUpEngine();
/// Writes the input to a file of this name in a private temporary folder; returns its full path.
std::string writeInput(const std::string& name, const uint8_t* data, size_t size);

} // namespace fuzzsupport
