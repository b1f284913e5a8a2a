/*
 * Checks the key-value store in normal use and when its file or folder is unusable. Values go in
 * through the setters, and many tests then call reopen() so that the getters must answer from the
 * SQLite file and not from memory. Other tests prepare or inspect that file with direct SQL, which
 * ties them to its table, entries, with the columns key, type and value. The store is a shared
 * instance, so a test that swaps the file or the path resets it first. An unusable file must be
 * moved aside unchanged and replaced, and an unusable folder must leave the store working in
 * memory.
 */
#include "engine/services/UserDefault.h"
#include "engine/services/FileUtils.h"
#include "support/StoreFixture.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace engine;
using namespace storetest;

namespace {
using UserDefaultTest = StoreTest;
} // namespace

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaults) {
    EXPECT_EQ(store()->getIntegerForKey("best"), 0);
    EXPECT_EQ(store()->getIntegerForKey("best", 7), 7);
    EXPECT_FALSE(store()->getBoolForKey("sound"));
    // A second call with the opposite default shows that the answer comes from the argument and
    // not from a fixed false.
    EXPECT_TRUE(store()->getBoolForKey("sound", true));
    EXPECT_EQ(store()->getStringForKey("name"), "");
    EXPECT_EQ(store()->getStringForKey("name", "bee"), "bee");
    EXPECT_FALSE(store()->hasKey("best"));
    EXPECT_TRUE(store()->keys().empty());
    EXPECT_TRUE(store()->isPersistent());
}

TEST_F(UserDefaultTest, SetsAreVisibleAtOnceAndCommitted) {
    store()->setIntegerForKey("best", 12);
    EXPECT_EQ(store()->getIntegerForKey("best"), 12);
    EXPECT_TRUE(store()->hasKey("best"));

    // Another connection sees the row while the store is still open: nothing waits in a transaction.
    sqlite3* db = nullptr;
    // A separate read-only connection sees only committed rows, so a set still waiting in an open
    // transaction would be missing here.
    ASSERT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = 'best'", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 12);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(UserDefaultTest, ValuesSurviveAReopen) {
    // The text would break out of an SQL string if it were pasted into a statement, and the NUL in
    // the middle would cut it short if its length were not passed along. The NUL is added as a
    // char because a literal converted from a C string would end there.
    const std::string tricky =
        std::string("it's \"quoted\"'); DROP TABLE entries; --\n\xe4\xbd\xa0") + '\0' + "end";
    store()->setIntegerForKey("best", 5);
    // The second set must replace the first. The smallest int is written as a subtraction because
    // 2147483648 by itself does not fit in an int.
    store()->setIntegerForKey("best", -2147483647 - 1);
    store()->setBoolForKey("music", true);
    store()->setBoolForKey("sound", false);
    store()->setStringForKey("name", tricky);
    store()->setStringForKey("a key with spaces ' and quotes", "x");
    reopen();
    EXPECT_EQ(store()->getIntegerForKey("best", 1), -2147483647 - 1);
    EXPECT_TRUE(store()->getBoolForKey("music"));
    // The default is the opposite of the stored value, so a lost key would show up as true.
    EXPECT_FALSE(store()->getBoolForKey("sound", true));
    EXPECT_EQ(store()->getStringForKey("name"), tricky);
    EXPECT_EQ(store()->getStringForKey("a key with spaces ' and quotes"), "x");
    // The keys come back in sorted order, not in the order they were set.
    EXPECT_EQ(store()->keys(),
              (std::vector<std::string>{"a key with spaces ' and quotes", "best", "music", "name", "sound"}));
}

TEST_F(UserDefaultTest, TypesConvertOnlyBetweenIntegerAndBoolean) {
    store()->setIntegerForKey("n", 3);
    store()->setBoolForKey("b", true);
    store()->setStringForKey("s", "12");
    EXPECT_TRUE(store()->getBoolForKey("n"));
    EXPECT_EQ(store()->getIntegerForKey("b"), 1);
    // Text is never parsed as a number: "12" gives the default 9, and in the other direction an
    // integer read as a string gives "d".
    EXPECT_EQ(store()->getIntegerForKey("s", 9), 9);
    EXPECT_EQ(store()->getStringForKey("n", "d"), "d");
    // Setting a key again replaces its type along with its value, so the integer getter falls back
    // to its default after the reopen.
    store()->setStringForKey("n", "now text");
    reopen();
    EXPECT_EQ(store()->getStringForKey("n"), "now text");
    EXPECT_EQ(store()->getIntegerForKey("n", 4), 4);
}

TEST_F(UserDefaultTest, RecoversFromAnUnusableFile) {
    // Each case has a function that leaves something unusable at the given path; the loop below
    // then expects the same recovery from all of them.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
    };
    const Case cases[] = {
        {"not a database", [](const fs::path& p) { std::ofstream(p) << std::string(5000, 'G'); }},
        {"a header and nothing behind it",
         [](const fs::path& p) {
             // The length is given because the literal contains a NUL: 15 characters, the NUL and
             // 7 more make 23 bytes. Without it the string would stop after the 15th.
             std::ofstream(p, std::ios::binary) << std::string("SQLite format 3\0garbage", 23);
         }},
        {"wrong schema",
         [](const fs::path& p) { execOn(p, "CREATE TABLE entries(name TEXT, score INTEGER)"); }},
        {"key without a unique constraint",
         [](const fs::path& p) { execOn(p, "CREATE TABLE entries(key TEXT, type INTEGER, value)"); }},
        {"two columns", [](const fs::path& p) { execOn(p, "CREATE TABLE entries(a, b)"); }},
        {"no type column",
         [](const fs::path& p) { execOn(p, "CREATE TABLE entries(key TEXT PRIMARY KEY, value)"); }},
        {"a view",
         [](const fs::path& p) {
             // The view offers the right column names, so a check of the names alone would accept
             // it although it is not a table.
             execOn(p, "CREATE TABLE t(key TEXT PRIMARY KEY, type INTEGER, value);"
                       "CREATE VIEW entries AS SELECT key, type, value FROM t");
         }},
        {"a damaged index page in a rollback-journal store",
         [](const fs::path& p) {
             // The schema here is acceptable and only the content is harmed, so the damage cannot
             // be noticed from the table definition. The 400 rows fill the index behind the
             // primary key.
             execOn(p, "PRAGMA journal_mode=DELETE;"
                       "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                       "INSERT INTO entries SELECT 'key' || i, 0, i FROM n");
             // SQLite numbers its pages from 1, so with pages of 4096 bytes page n starts at (n -
             // 1) * 4096. For page 3 the write below would start at 8192 + 8 = 8200, leaving the
             // first 8 bytes of the page as they were.
             const int page = std::stoi(
                 queryOn(p, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_entries_1'"));
             // Opening for both reading and writing keeps the existing content; an output stream
             // alone would truncate the file.
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(std::streamoff(page - 1) * 4096 + 8);
             f << std::string(200, '\x5a');
         }},
        {"a directory in its place", [](const fs::path& p) { fs::create_directory(p); }},
        {"a damaged page",
         [](const fs::path& p) {
             {
                 // The store itself writes this file, so it has the real schema. The reset before
                 // the loop makes it open the current path, and the one after it closes the file
                 // before it is damaged.
                 UserDefault::resetInstance();
                 for (int i = 0; i < 300; ++i)
                     UserDefault::getInstance()->setStringForKey("key" + std::to_string(i),
                                                                 std::string(40, 'v'));
                 UserDefault::resetInstance();
             }
             // Ensures that the file has more than three pages, so the page overwritten below
             // really exists.
             ASSERT_GT(fs::file_size(p), 3 * 4096u);
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             // Skips the first page, which holds the file header and the schema, and overwrites
             // the whole second one.
             f.seekp(4096);
             f << std::string(4096, '\x5a');
         }},
    };
    for (const auto& c : cases) {
        // The store of the previous case is closed before its directory is removed.
        UserDefault::resetInstance();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.spoil(file());
        ASSERT_TRUE(fs::exists(file())) << c.what;
        // The directory case has no bytes to compare, so the text stays empty and the comparison
        // further down is skipped.
        const std::string before = fs::is_regular_file(file()) ? bytesOf(file()) : "";

        testing::internal::CaptureStderr();
        // The first call to store() opens the spoiled file and so triggers the recovery. Getting
        // the default 3 shows that nothing was taken over from it.
        EXPECT_EQ(store()->getIntegerForKey("best", 3), 3) << c.what;
        EXPECT_TRUE(store()->keys().empty()) << c.what;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("moved aside"), std::string::npos) << c.what << ": " << err;
        EXPECT_TRUE(fs::exists(aside())) << c.what;
        // What was moved aside is the file as it was: nothing was written into it first.
        if (!before.empty()) {
            EXPECT_TRUE(bytesOf(aside()) == before) << c.what;
        }
        EXPECT_TRUE(store()->isPersistent()) << c.what;

        store()->setIntegerForKey("best", 8);
        // The replacement must be a working store on disk, so the 8 has to survive a reopen.
        reopen();
        EXPECT_EQ(store()->getIntegerForKey("best"), 8) << c.what;
        EXPECT_TRUE(fs::exists(aside())) << c.what;
    }
}

TEST_F(UserDefaultTest, ASecondRecoveryInTheSameSecondKeepsTheFirstCopy) {
    // Each round puts a different unusable file in place, so the content of a copy tells which
    // recovery made it.
    for (char fill : {'A', 'B'}) {
        UserDefault::resetInstance();
        std::ofstream(file()) << std::string(100, fill);
        testing::internal::CaptureStderr();
        store()->getIntegerForKey("x");
        testing::internal::GetCapturedStderr();
    }
    std::ifstream first(aside());
    std::string text((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, std::string(100, 'A'));
    // When the name is already taken, the second copy gets the suffix "-1" and the first is not
    // overwritten.
    EXPECT_TRUE(fs::exists(aside().string() + "-1"));
}

TEST_F(UserDefaultTest, AnUnwritableDirectoryKeepsValuesInMemory) {
    // A regular file where the directory should be: nothing can be created below it, even as root.
    std::ofstream(dir_ / "blocker") << "x";
    FileUtils::getInstance()->setWritablePath((dir_ / "blocker" / "data").string());
    // The reset makes the next store() open below the new path, which can never become a
    // directory.
    UserDefault::resetInstance();
    testing::internal::CaptureStderr();
    store()->setIntegerForKey("best", 4);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store()->isPersistent());
    EXPECT_EQ(store()->getIntegerForKey("best"), 4);
    EXPECT_NE(err.find("in memory"), std::string::npos) << err;
}

TEST_F(UserDefaultTest, IntegersBeyondTheRangeAreClampedNotWrapped) {
    // The rows are written by SQL because setIntegerForKey takes an int and could not store such
    // values. 4294967396 is 2^32 + 100, so cutting it to 32 bits would give a believable 100
    // instead of INT_MAX.
    execOn(file(), "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                   "INSERT INTO entries VALUES('big', 0, 4294967396), ('small', 0, -1000000000000),"
                   "('edge', 0, 2147483647), ('plain', 0, 100)");
    EXPECT_EQ(store()->getIntegerForKey("big"), INT_MAX);
    EXPECT_EQ(store()->getIntegerForKey("small"), INT_MIN);
    // The largest int itself is within the range and must pass unchanged.
    EXPECT_EQ(store()->getIntegerForKey("edge"), INT_MAX);
    EXPECT_EQ(store()->getIntegerForKey("plain"), 100);
}

TEST_F(UserDefaultTest, TheMainFileAloneHoldsEverythingAfterAClose) {
    store()->setIntegerForKey("TOPSCORE", 3296);
    store()->setStringForKey("day", "2026-12-23");
    reopen();
    // After a close the log may be missing or empty, but it must not still hold data.
    EXPECT_FALSE(fs::exists(file().string() + "-wal") && fs::file_size(file().string() + "-wal") > 0);
    const fs::path copy = dir_ / "copy.sqlite";
    // Only the main file is copied, so rows that lived in the log alone would be missing from the
    // copy.
    fs::copy_file(file(), copy);
    EXPECT_EQ(queryOn(copy, "SELECT value FROM entries WHERE key = 'TOPSCORE'"), "3296");
    EXPECT_EQ(queryOn(copy, "SELECT value FROM entries WHERE key = 'day'"), "2026-12-23");
}

TEST_F(UserDefaultTest, ADamagedStoreIsMovedAsideWithItsLogs) {
    std::ofstream(file(), std::ios::binary) << std::string(5000, 'G');
    // SQLite uses the -wal and -journal files beside a database as part of it, so they have to
    // travel with the damaged file. The plain text in them shows that they were moved and not
    // rewritten.
    std::ofstream(file().string() + "-wal", std::ios::binary) << "wal bytes";
    std::ofstream(file().string() + "-journal", std::ios::binary) << "journal bytes";
    testing::internal::CaptureStderr();
    EXPECT_TRUE(store()->keys().empty());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(bytesOf(aside()), std::string(5000, 'G'));
    EXPECT_EQ(bytesOf(aside().string() + "-wal"), "wal bytes");
    EXPECT_EQ(bytesOf(aside().string() + "-journal"), "journal bytes");
    // A journal left behind would sit beside the new store, where SQLite could take it for that
    // store's own.
    EXPECT_FALSE(fs::exists(file().string() + "-journal"));
}
