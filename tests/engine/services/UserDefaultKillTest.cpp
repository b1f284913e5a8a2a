// A process writing progress is killed at random moments: the store must stay intact and keep every
// value whose set had returned.
#include "engine/services/UserDefault.h"
#include "support/StoreFixture.h"

#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using namespace storetest;

namespace {

using StoreKillTest = StoreTest;

// The child plays a session that only ever raises its counters and reports each value once it is set.
[[noreturn]] void writeUntilKilled(int report) {
    UserDefault* s = UserDefault::getInstance();
    for (int n = s->getIntegerForKey("count") + 1;; ++n) {
        s->setIntegerForKey("count", n);
        // Values of changing length move rows across pages and overflow pages.
        s->setStringForKey("note", std::string(static_cast<size_t>(n * 37 % 5000), 'x'));
        s->setIntegerForKey("total", s->getIntegerForKey("total") + n);
        if (::write(report, &n, sizeof n) != sizeof n) ::_exit(1);
    }
}

int storedInt(const fs::path& file, const char* key) {
    const std::string v =
        queryOn(file, (std::string("SELECT value FROM entries WHERE key = '") + key + "'").c_str());
    return v.empty() ? 0 : std::stoi(v);
}

TEST_F(StoreKillTest, KilledAtRandomMomentsTheStoreStaysWholeAndNoCounterGoesBack) {
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMs(1, 40);
    int lastCount = 0, lastTotal = 0;
    for (int round = 0; round < 50; ++round) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            writeUntilKilled(report[1]);
        }
        ::close(report[1]);
        // The random moment counts from the child's first committed set: on a loaded machine the child
        // may not even have opened the store within a few milliseconds of the fork.
        int first = 0;
        ASSERT_EQ(::read(report[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        int reported = first, n = 0;
        ::usleep(static_cast<useconds_t>(delayMs(random)) * 1000);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        while (::read(report[0], &n, sizeof n) == sizeof n)
            reported = n;
        ::close(report[0]);

        if (!fs::exists(file())) {
            // Killed before the store was first created: nothing was set, nothing can be lost.
            EXPECT_EQ(reported, lastCount) << "round " << round;
            continue;
        }
        ASSERT_EQ(queryOn(file(), "PRAGMA integrity_check"), "ok") << "round " << round;
        const int count = storedInt(file(), "count"), total = storedInt(file(), "total");
        EXPECT_GE(count, reported) << "round " << round << ": a value whose set returned was lost";
        EXPECT_GE(count, lastCount) << "round " << round;
        EXPECT_GE(total, lastTotal) << "round " << round;
        lastCount = count;
        lastTotal = total;
    }
    EXPECT_GT(lastCount, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(store()->getIntegerForKey("count"), lastCount);
    EXPECT_TRUE(store()->isPersistent());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
