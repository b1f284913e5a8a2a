#include "achievements/AchievementProgress.h"

#include "achievements/AchievementLadder.h"
#include "core/StringMgr.h"

#include <algorithm>
#include <cstdint>

AchievementProgress AchievementProgress::of(int achievement, int value) {
    AchievementProgress p;
    const int threshold = achievementThreshold(achievement);
    if (!showsBar(achievement) || threshold <= 0) return p;
    // Multiplying before dividing keeps the percent exact: value / T * 100 in floating point lands just
    // under whole numbers (2900 of 10000 would print 28).
    const int64_t hundredths = int64_t(std::max(value, 0)) * 100;
    p.shownPercent = int(std::min<int64_t>(hundredths / threshold, 100));
    // Only the total-score bar fills continuously; the others step with the printed number.
    if (kTotalScoreLadder.contains(achievement))
        p.barValue = std::min(100.0f, float(double(hundredths) / threshold));
    else
        p.barValue = float(p.shownPercent);
    return p;
}

std::string AchievementProgress::description(int achievement) {
    StringMgr* strings = StringMgr::getInstance();
    if (achievement == 0) return strings->getValue("Ache0Wenzi");
    const char* first = nullptr;
    const char* second = nullptr;
    if (kScoreLadder.contains(achievement)) {
        first = "AChe1Wenzi1";
        second = "AChe1Wenzi2";
    } else if (kTotalScoreLadder.contains(achievement)) {
        first = "Ache7Wenzi";
        second = "AChe1Wenzi2";
    } else if (kDeathLadder.contains(achievement)) {
        first = "Ache11Wenzi1";
        second = "Ache11Wenzi2";
    } else if (kCollectionLadder.contains(achievement)) {
        first = "Ache13Wenzi1";
        second = "Ache13Wenzi2";
    } else {
        return {};
    }
    // The texts come from the string table: they are joined, never used as a format.
    return strings->getValue(first) + std::to_string(achievementThreshold(achievement)) +
           strings->getValue(second);
}
