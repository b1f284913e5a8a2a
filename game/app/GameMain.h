#pragma once

/// Runs the whole game with a command line: the desktop executable's main and the launcher entry that
/// a Java host calls both come here, so every way of starting the game parses and runs it the same way.
/// Returns the process exit status (2 for a bad command line).
int runGame(int argc, char** argv);
