#pragma once
#include <string>

/// Plays a sound effect once, only while sound effects are switched on.
void playSounds(const std::string& file);

/// Loops the music while music is switched on; otherwise pauses whatever plays (so it can resume).
void playBackGroundMusic(const std::string& file);
