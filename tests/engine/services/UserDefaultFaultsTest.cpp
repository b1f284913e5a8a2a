// The store under I/O trouble, power loss and a second instance, through a file-system shim and real
// SQLite files.
#include "engine/services/UserDefault.h"
#include "support/FaultVfs.h"
#include "support/StoreFixture.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using namespace storetest;
using testsupport::FaultVfs;

namespace {

using Fault = FaultVfs::Fault;

class StoreFaultTest : public StoreTest {
protected:
    // A store with progress in it, closed cleanly, as the last session left it.
    void writeProgress() {
        store()->setIntegerForKey("TOPSCORE", 3296);
        store()->setIntegerForKey("DEATH_COUNT", 41);
        reopen();
    }
    // Counts the directory entries whose name contains ".corrupt-". Zero means that the store was
    // left in place and not treated as damaged.
    size_t movedAsideCopies() const {
        size_t n = 0;
        for (const auto& entry : fs::directory_iterator(dir_))
            n += entry.path().filename().string().find(".corrupt-") != std::string::npos;
        return n;
    }
};

TEST_F(StoreFaultTest, AStoreThatCannotBeReadIsKeptAndUsedAgainAtTheNextStart) {
    // Both faults concern access and say nothing about the content, so the file must not be
    // replaced by a fresh one.
    for (Fault fault : {Fault::OpenDenied, Fault::ReadError}) {
        writeProgress();
        const std::string before = bytesOf(file());
        {
            // The inner block limits the life of the shim. The store has to be let go by reopen()
            // before the block ends, since it was opened through this file system.
            FaultVfs vfs(file().string());
            vfs.setFault(fault);
            testing::internal::CaptureStderr();
            EXPECT_FALSE(store()->isPersistent());
            const std::string err = testing::internal::GetCapturedStderr();
            // Proves that the fault was really hit; otherwise the checks around it could pass
            // without any trouble having occurred.
            EXPECT_GT(vfs.failures(), 0);
            EXPECT_NE(err.find(file().string()), std::string::npos) << err;
            EXPECT_NE(store()->persistenceProblem().find("cannot read"), std::string::npos);
            // The game plays on from memory.
            store()->setIntegerForKey("TOPSCORE", 10);
            EXPECT_EQ(store()->getIntegerForKey("TOPSCORE"), 10);
            reopen();
        }
        EXPECT_EQ(movedAsideCopies(), 0u);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two binary files. The 10 set
        // during the fault must not have reached the disk, and the next line finds 3296 again.
        EXPECT_TRUE(bytesOf(file()) == before);
        EXPECT_EQ(store()->getIntegerForKey("TOPSCORE"), 3296);
        EXPECT_TRUE(store()->isPersistent());
        EXPECT_EQ(store()->persistenceProblem(), "");
        reopen();
    }
}

TEST_F(StoreFaultTest, AReadOnlyFolderPlaysFromTheStoredValues) {
    writeProgress();
    const std::string before = bytesOf(file());
    {
        FaultVfs vfs(file().string());
        vfs.setFault(Fault::ReadOnlyFolder);
        testing::internal::CaptureStderr();
        // This read is the first use of the store under the fault, so the warning about it falls
        // inside the capture.
        EXPECT_EQ(store()->getIntegerForKey("TOPSCORE"), 3296);
        EXPECT_EQ(store()->getIntegerForKey("DEATH_COUNT"), 41);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(store()->isPersistent());
        EXPECT_NE(store()->persistenceProblem().find("will not be kept"), std::string::npos);
        EXPECT_NE(err.find(file().string()), std::string::npos) << err;
        // A set must still take effect for the running session, although the file stays byte for
        // byte the same.
        store()->setIntegerForKey("DEATH_COUNT", 42);
        EXPECT_EQ(store()->getIntegerForKey("DEATH_COUNT"), 42);
        reopen();
    }
    EXPECT_EQ(movedAsideCopies(), 0u);
    EXPECT_TRUE(bytesOf(file()) == before);
}

TEST_F(StoreFaultTest, FailedWritesStayInMemoryAndReachTheFileWhenTheDiskWorksAgain) {
    for (Fault fault : {Fault::DiskFull, Fault::WriteError, Fault::SyncError}) {
        writeProgress();
        FaultVfs vfs(file().string());
        // The store is opened while the disk still works. Setting the fault earlier would test a
        // failed open instead of failed writes.
        ASSERT_TRUE(store()->isPersistent());
        vfs.setFault(fault);
        testing::internal::CaptureStderr();
        store()->setIntegerForKey("TOPSCORE", 5000);
        store()->setIntegerForKey("DEATH_COUNT", 42);
        store()->setStringForKey("ShowRateDay", "2026-12-23 00:00:00");
        // Both calls have to report failure to the caller, while the values set above stay
        // readable from memory.
        EXPECT_FALSE(store()->flush());
        EXPECT_FALSE(store()->checkpoint());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_GT(vfs.failures(), 0);
        // Three sets, a flush and a checkpoint run under the fault, yet only one line may be
        // printed.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "said once: " << err;
        EXPECT_NE(err.find("cannot save to " + file().string()), std::string::npos) << err;
        EXPECT_FALSE(store()->isPersistent());
        EXPECT_NE(store()->persistenceProblem(), "");
        EXPECT_EQ(store()->getIntegerForKey("TOPSCORE"), 5000);

        vfs.setFault(Fault::None);
        testing::internal::CaptureStderr();
        // Setting an unrelated key is enough to trigger the recovery: the values held back during
        // the fault must reach the file along with it.
        store()->setIntegerForKey("OpenGameCount", 3);
        err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("works again"), std::string::npos) << err;
        EXPECT_TRUE(store()->isPersistent());
        EXPECT_EQ(store()->persistenceProblem(), "");
        // The row is queried from the file itself, because the store would answer 5000 from memory
        // even if nothing had been saved.
        EXPECT_EQ(queryOn(file(), "SELECT value FROM entries WHERE key = 'TOPSCORE'"), "5000");
        reopen();
        EXPECT_EQ(store()->getIntegerForKey("DEATH_COUNT"), 42);
        EXPECT_EQ(store()->getStringForKey("ShowRateDay"), "2026-12-23 00:00:00");
        EXPECT_EQ(store()->getIntegerForKey("OpenGameCount"), 3);
        // The store is let go before its directory is deleted, and the next fault then starts with
        // an empty folder.
        reopen();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
}

// Power loss keeps of each file only what was synced; every value whose set returned must be among it.
TEST_F(StoreFaultTest, EverySetSurvivesAPowerLossRightAfterIt) {
    writeProgress();
    FaultVfs vfs(file().string());
    const fs::path after = dir_ / "after-power-loss";
    for (int count = 1; count <= 12; ++count) {
        store()->setIntegerForKey("DEATH_COUNT", count);
        // Checkpoints fall after sets 4, 8 and 12, so the simulated losses happen both straight
        // after a checkpoint and with newer sets since the last one.
        if (count % 4 == 0) store()->checkpoint();
        // The folder is emptied every round, because a log left from an earlier round could be
        // applied by SQLite to the newer main file.
        fs::remove_all(after);
        fs::create_directories(after);
        // File names are kept, since SQLite finds a database's log by its name beside the main
        // file.
        for (const auto& [path, bytes] : vfs.durableFiles())
            std::ofstream(after / fs::path(path).filename(), std::ios::binary) << bytes;
        const fs::path copy = after / "UserDefault.sqlite";
        ASSERT_EQ(queryOn(copy, "PRAGMA integrity_check"), "ok") << count;
        EXPECT_EQ(queryOn(copy, "SELECT value FROM entries WHERE key = 'DEATH_COUNT'"),
                  std::to_string(count));
        // An older value that was not touched in this session must survive together with the new
        // one.
        EXPECT_EQ(queryOn(copy, "SELECT value FROM entries WHERE key = 'TOPSCORE'"), "3296");
    }
    reopen(); // before the file system it was opened through goes away
}

// The owner is a real second process holding the store; it lets go after `holdMs`.
pid_t startOwner(const fs::path& dir, int holdMs) {
    // The pipe tells the parent when the child holds the store: the child sends one byte after its
    // set has returned, and the parent blocks until then. If the child dies first or fork fails,
    // the read meets the end of the pipe and the result is -1.
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        FileUtils::getInstance()->setWritablePath(dir.string());
        UserDefault::getInstance()->setIntegerForKey("TOPSCORE", 3296);
        char byte = 1;
        // The child leaves through _exit so that it never returns into the test runner and repeats
        // the parent's remaining tests.
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        ::usleep(static_cast<useconds_t>(holdMs) * 1000);
        // _exit runs no destructors, so the store has to be released explicitly.
        UserDefault::resetInstance();
        ::_exit(0);
    }
    char byte = 0;
    ::close(ready[1]);
    if (::read(ready[0], &byte, 1) != 1) byte = 0;
    ::close(ready[0]);
    return byte == 1 ? pid : -1;
}

TEST_F(StoreFaultTest, ASecondInstanceWaitsAShortWhileThenSaysAnotherHoldsTheStore) {
    struct Case {
        int holdMs;
        bool persistent;
    };
    // An owner that lets go after 300 ms must be waited for, while one that holds on for 6000 ms
    // must outlast the wait. A change to the store's waiting time has to stay between these two.
    for (const Case& c : {Case{300, true}, Case{6000, false}}) {
        // The parent's store is let go before the fork, because an open SQLite connection must not
        // be carried into a child process.
        reopen();
        const pid_t owner = startOwner(dir_, c.holdMs);
        ASSERT_GT(owner, 0);
        testing::internal::CaptureStderr();
        // The stored value has to be readable in both cases, even while the other process still
        // holds the store.
        EXPECT_EQ(store()->getIntegerForKey("TOPSCORE"), 3296) << c.holdMs;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(store()->isPersistent(), c.persistent) << c.holdMs;
        if (!c.persistent) {
            EXPECT_NE(err.find("another instance of the game is using " + file().string()), std::string::npos)
                << err;
            // This value may live only in memory; the check after the reopen shows that it did not
            // overwrite the owner's 3296.
            store()->setIntegerForKey("TOPSCORE", 1);
        }
        ::kill(owner, SIGKILL);
        ::waitpid(owner, nullptr, 0);
        reopen();
        EXPECT_EQ(store()->getIntegerForKey("TOPSCORE"), 3296) << "the owner's value stays";
    }
}

} // namespace
