/*
 * Finds the ladder an achievement number belongs to and compares that ladder's stored counter with
 * the rung's threshold. The ladders cover the numbers 0 to 18 in adjoining ranges without overlap,
 * so the search order does not matter.
 */
#include "achievements/AchievementLadder.h"

#include "core/StoredKeys.h"
#include "engine/services/UserDefault.h"

const AchievementLadder kTutorialLadder{kKeyNewGuide, 0, 1, {1}, true};
const AchievementLadder kScoreLadder{kKeyTopScore, 1, 6, {100, 200, 600, 1000, 2000, 3000}, false};
const AchievementLadder kTotalScoreLadder{kKeyAllScoreAdd, 7, 4, {6000, 10000, 20000, 30000}, false};
const AchievementLadder kDeathLadder{kKeyDeathCount, 11, 2, {100, 1000}, false};
const AchievementLadder kCollectionLadder{kKeyCollision, 13, 6, {7, 14, 21, 28, 35, 36}, false};

// Relies on ascending thresholds: on the score ladder a snapshot of 200 passes 100 and 200 and
// returns 1 + 2 = 3, while 3000 or more returns -1.
int AchievementLadder::nextRung(int snapshot) const {
    for (int i = 0; i < rungCount; ++i)
        if (thresholds[size_t(i)] > snapshot) return firstAchievement + i;
    return -1;
}

int AchievementLadder::thresholdOf(int achievement) const {
    return contains(achievement) ? thresholds[size_t(achievement - firstAchievement)] : 0;
}

bool AchievementLadder::completes(int achievement, int value) const {
    if (!contains(achievement)) return false;
    const int threshold = thresholdOf(achievement);
    // The tutorial ladder needs exactly 1, so a value of 2 does not complete it; the others accept
    // anything from the threshold up.
    return exactMatch ? value == threshold : value >= threshold;
}

const AchievementLadder* ladderOf(int achievement) {
    for (const AchievementLadder* ladder :
         {&kTutorialLadder, &kScoreLadder, &kTotalScoreLadder, &kDeathLadder, &kCollectionLadder})
        if (ladder->contains(achievement)) return ladder;
    return nullptr;
}

int achievementThreshold(int achievement) {
    const AchievementLadder* ladder = ladderOf(achievement);
    return ladder ? ladder->thresholdOf(achievement) : 0;
}

int achievementCounter(int achievement) {
    const AchievementLadder* ladder = ladderOf(achievement);
    // A counter never stored reads as 0, which is below every threshold above.
    return ladder ? engine::UserDefault::getInstance()->getIntegerForKey(ladder->counterKey, 0) : 0;
}

bool isAchievementComplete(int achievement) {
    const AchievementLadder* ladder = ladderOf(achievement);
    return ladder && ladder->completes(achievement, achievementCounter(achievement));
}
