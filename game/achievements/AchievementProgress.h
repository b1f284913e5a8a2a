#pragma once
#include <string>

/// What an achievement's cell says about it: the description with its threshold, and for the counters
/// that show a bar while unfinished, how far the player has come.
struct AchievementProgress {
    /// Bar fill, 0 to 100.
    float barValue = 0;
    /// The whole percent the cell prints.
    int shownPercent = 0;

    /// Progress of an achievement of 7..18 with its counter at `value`; achievements without a bar
    /// (and numbers outside 0..18) give zero.
    static AchievementProgress of(int achievement, int value);
    /// Achievements 7 to 18 show a bar while unfinished; 0 to 6 show the not-finished box.
    static bool showsBar(int achievement) { return achievement >= 7 && achievement < 19; }
    /// The one-line description: the first text, the threshold and the second text; achievement 0 has
    /// only its text. Empty for a number outside 0..18.
    static std::string description(int achievement);
};
