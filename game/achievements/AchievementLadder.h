#pragma once
#include <array>

/// Number of achievements; they are numbered 0 to 18 in the order the achievements screen lists them.
inline constexpr int kAchievementCount = 19;

/// A run of achievements earned by one stored counter crossing rising thresholds, one achievement per
/// rung. No achievement is stored as a flag: each is complete exactly when its counter has reached its
/// threshold, so every screen derives the state from the counters at that moment.
struct AchievementLadder {
    const char* counterKey;
    int firstAchievement; ///< number of the achievement of the lowest rung
    int rungCount;
    std::array<int, 6> thresholds; ///< the first rungCount entries, rising
    /// Only the tutorial's counter is a flag (0 or 1), and only the value 1 completes it.
    bool exactMatch = false;

    /// The achievement number of the first rung whose threshold is above the snapshot, or -1 when the
    /// snapshot already stands at or above the last rung.
    int nextRung(int snapshot) const;
    /// True when the counter value completes the achievement (which must belong to this ladder).
    bool completes(int achievement, int value) const;
    int thresholdOf(int achievement) const;
    bool contains(int achievement) const {
        return achievement >= firstAchievement && achievement < firstAchievement + rungCount;
    }
};

extern const AchievementLadder kTutorialLadder;   ///< 0: the tutorial is finished
extern const AchievementLadder kScoreLadder;      ///< 1..6: best score
extern const AchievementLadder kTotalScoreLadder; ///< 7..10: sum of all ended runs
extern const AchievementLadder kDeathLadder;      ///< 11, 12: deaths
extern const AchievementLadder kCollectionLadder; ///< 13..18: highest spirit collected

/// The ladder an achievement belongs to, or null for a number outside 0..18.
const AchievementLadder* ladderOf(int achievement);
/// The value its counter must reach; 0 for a number outside 0..18.
int achievementThreshold(int achievement);
/// The stored counter the achievement is judged on, read now (0 when never written).
int achievementCounter(int achievement);
/// True when the stored counters complete the achievement now.
bool isAchievementComplete(int achievement);
