#include "engine/services/UserDefault.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <sqlite3.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

UserDefault* gInstance = nullptr;

// Stored in the type column; the value column has no declared type, so SQLite keeps what we bind.
enum StoredType : int { kTypeInteger = 0, kTypeBool = 1, kTypeString = 2 };

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* kSelectAll = "SELECT key, type, value FROM entries";
constexpr const char* kUpsert = "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Codes that mean the file itself is bad; anything else (busy, read-only, disk full) may pass, and moving
// a good store aside for it would lose the player's progress.
bool meansCorrupt(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

} // namespace

UserDefault* UserDefault::getInstance() {
    if (!gInstance) {
        gInstance = new UserDefault(FileUtils::getInstance()->getWritablePath() + "UserDefault.sqlite");
    }
    return gInstance;
}

void UserDefault::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

UserDefault::UserDefault(std::string path) : path_(std::move(path)) {
    open();
}

UserDefault::~UserDefault() {
    close();
}

bool UserDefault::open() {
    std::string why;
    bool corrupt = false;
    if (openAndLoad(why, corrupt)) return true;
    close();
    cache_.clear();
    if (corrupt) {
        moveAside(why);
        why.clear();
        if (openAndLoad(why, corrupt)) return true;
        close();
        cache_.clear();
    }
    log("UserDefault: cannot open " + path_ + " (" + why + "); progress is kept in memory only");
    return false;
}

bool UserDefault::openAndLoad(std::string& why, bool& corrupt) {
    std::error_code ec;
    bool existed = fs::exists(path_, ec);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        // Something is at the path but cannot be opened as a file: unreadable, so set it aside.
        corrupt = existed;
        return false;
    }
    auto failed = [&](int code) {
        why = sqlite3_errmsg(db_);
        corrupt = meansCorrupt(code);
        return false;
    };
    sqlite3_busy_timeout(db_, 250);
    // The first statement reads the header, so a file that is not a database fails here.
    if ((rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failed(rc);
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failed(rc);

    sqlite3_stmt* check = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr)) != SQLITE_OK)
        return failed(rc);
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return failed(rc);
    if (verdict != "ok") {
        // The report spans lines; the log keeps to one.
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        why = "integrity check: " + verdict;
        corrupt = true;
        return false;
    }

    if ((rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) return failed(rc);
    // A table of ours with other columns or without the key constraint fails to prepare: wrong schema.
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK) {
        why = std::string("unexpected schema: ") + sqlite3_errmsg(db_);
        sqlite3_finalize(select);
        corrupt = true;
        return false;
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const unsigned char* keyText = sqlite3_column_text(select, 0);
        if (!keyText) continue;
        std::string key(reinterpret_cast<const char*>(keyText),
                        static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        int type = sqlite3_column_int(select, 1);
        int valueType = sqlite3_column_type(select, 2);
        if (type == kTypeInteger && valueType == SQLITE_INTEGER) {
            cache_[key] = static_cast<int64_t>(sqlite3_column_int64(select, 2));
        } else if (type == kTypeBool && valueType == SQLITE_INTEGER) {
            cache_[key] = sqlite3_column_int64(select, 2) != 0;
        } else if (type == kTypeString && valueType == SQLITE_TEXT) {
            const unsigned char* text = sqlite3_column_text(select, 2);
            cache_[key] = std::string(reinterpret_cast<const char*>(text),
                                      static_cast<size_t>(sqlite3_column_bytes(select, 2)));
        } else {
            log("UserDefault: ignoring the stored value of \"" + key + "\" (unknown type)");
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return failed(rc);
    return true;
}

void UserDefault::close() {
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void UserDefault::moveAside(const std::string& why) {
    std::error_code ec;
    std::string aside = path_ + ".corrupt-" + std::to_string(wallTime());
    // Two failures within one second must not overwrite the first copy.
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = path_ + ".corrupt-" + std::to_string(wallTime()) + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
        log("UserDefault: " + path_ + " is unusable (" + why +
            ") and cannot be moved aside: " + ec.message());
        return;
    }
    // A stale write-ahead log would be replayed into the fresh store; it belongs with the old file.
    std::error_code ignored;
    if (fs::exists(path_ + "-wal", ignored)) fs::rename(path_ + "-wal", aside + "-wal", ignored);
    fs::remove(path_ + "-shm", ignored);
    log("UserDefault: " + path_ + " is unusable (" + why + "); moved aside to " + aside +
        ", starting with defaults");
}

void UserDefault::store(const std::string& key, const Stored& value) {
    cache_[key] = value;
    if (!upsert_) return;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* i = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, kTypeInteger);
        sqlite3_bind_int64(upsert_, 3, *i);
    } else if (const auto* b = std::get_if<bool>(&value)) {
        sqlite3_bind_int(upsert_, 2, kTypeBool);
        sqlite3_bind_int64(upsert_, 3, *b ? 1 : 0);
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_int(upsert_, 2, kTypeString);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) logOnce("UserDefault: cannot save to " + path_ + ": " + sqlite3_errmsg(db_));
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    if (const auto* i = std::get_if<int64_t>(&it->second)) return static_cast<int>(*i);
    if (const auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
    return defaultValue;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    store(key, Stored(std::in_place_type<int64_t>, value));
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    if (const auto* b = std::get_if<bool>(&it->second)) return *b;
    if (const auto* i = std::get_if<int64_t>(&it->second)) return *i != 0;
    return defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    store(key, Stored(std::in_place_type<bool>, value));
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return defaultValue;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    store(key, Stored(std::in_place_type<std::string>, value));
}

std::vector<std::string> UserDefault::keys() const {
    std::vector<std::string> out;
    out.reserve(cache_.size());
    for (const auto& [key, value] : cache_)
        out.push_back(key);
    return out;
}

} // namespace engine
