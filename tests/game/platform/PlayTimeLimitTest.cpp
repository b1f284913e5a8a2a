/*
 * Follows a play time limit from text to expiry: minutes are parsed strictly, armed, and used up
 * by ticks given in seconds.
 */
#include "platform/PlayTimeLimit.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PlayTimeLimitTest, ParsesMinutesFromTheCommandLine) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"30", 30.0},         {"0.5", 0.5},          {"0", 0.0},
        {"", std::nullopt},   {"-1", std::nullopt},  {"5m", std::nullopt},
        {" 5", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}};
    for (const auto& [text, minutes] : cases)
        EXPECT_EQ(PlayTimeLimit::parseMinutes(text), minutes) << text;
}

TEST(PlayTimeLimitTest, ReportsOnceWhenThePlayTimeIsReached) {
    PlayTimeLimit limit;
    EXPECT_FALSE(limit.tick(1e9)) << "not armed";
    limit.arm(1.0);
    int reports = 0, stepsUntil = 0;
    // One minute at 1/60 s a step is 3600 steps; going on to 7200 shows that no second report
    // follows.
    for (int step = 1; step <= 2 * 3600; ++step) {
        if (limit.tick(1.0 / 60)) {
            ++reports;
            stepsUntil = step;
        }
    }
    EXPECT_EQ(reports, 1);
    // One step of tolerance allows for rounding in the summed fractions.
    EXPECT_NEAR(stepsUntil, 3600, 1);

    limit.arm(0);
    EXPECT_TRUE(limit.tick(0)) << "a limit of zero is reached at the first step";
    // NaN or negative minutes arm nothing.
    limit.arm(std::nan(""));
    EXPECT_FALSE(limit.isArmed());
    limit.arm(-2);
    EXPECT_FALSE(limit.tick(1e9));
}
