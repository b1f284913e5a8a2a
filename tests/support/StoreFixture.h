#pragma once
// A fresh folder for the store per test, a fixed wall clock (the names of moved-aside copies carry it),
// and helpers that look at the store's files as another process would.
#include "engine/base/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>
#include <unistd.h>

namespace storetest {

namespace fs = std::filesystem;

constexpr int64_t kNow = 1700000000;

class StoreTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("brumblet-store-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::FileUtils::getInstance()->setWritablePath(dir_.string());
        engine::setWallClock([] { return kNow; });
        engine::UserDefault::resetInstance();
    }
    void TearDown() override {
        engine::UserDefault::resetInstance();
        engine::setWallClock({});
        engine::FileUtils::getInstance()->setWritablePath("");
        fs::remove_all(dir_);
    }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    static void reopen() { engine::UserDefault::resetInstance(); }
    fs::path file() const { return dir_ / "UserDefault.sqlite"; }
    fs::path aside() const { return dir_ / ("UserDefault.sqlite.corrupt-" + std::to_string(kNow)); }

    fs::path dir_;
};

// Runs SQL on a store file through a connection of its own, as another process would.
inline void execOn(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The first column of the first row of a query on its own read-only connection; "" when there is none.
inline std::string queryOn(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

inline std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace storetest
