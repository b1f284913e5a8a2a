#pragma once
#include <string>

/// The game's state as JSON: GameData, every stored key, the running scene and, for a run, its counters.
std::string stateDumpJson();

/// Writes stateDumpJson() to the file; false when it cannot be written.
bool writeStateDump(const std::string& file);
