// The store's values, writes and clean end. Opening, and telling damage from I/O trouble, is in
// UserDefaultOpen.cpp.
#include "engine/services/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <climits>
#include <sqlite3.h>
#include <unistd.h>

namespace engine {

namespace {

UserDefault* gInstance = nullptr;

} // namespace

UserDefault* UserDefault::getInstance() {
    // The path is fixed when the instance is made: a later FileUtils::setWritablePath() takes
    // effect only after resetInstance().
    if (!gInstance) {
        gInstance = new UserDefault(FileUtils::getInstance()->getWritablePath() + "UserDefault.sqlite");
    }
    return gInstance;
}

// Null when no store exists yet; unlike getInstance(), asking does not open one.
UserDefault* UserDefault::peekInstance() {
    return gInstance;
}

// Deleting runs the destructor, which saves what is pending; pointers handed out earlier are
// invalid afterwards.
void UserDefault::resetInstance() {
    delete gInstance;
    gInstance = nullptr;
}

UserDefault::UserDefault(std::string path) : path_(std::move(path)) {
    open();
}

UserDefault::~UserDefault() {
    // A checkpoint can also fail after its values were committed, so a loss is reported only when
    // some are still unsaved.
    if (db_ && !checkpoint() && !unsaved_.empty())
        log("UserDefault: " + std::to_string(unsaved_.size()) + " values could not be saved to " + path_);
    close();
    // Only now: closing any descriptor of the file drops this process's SQLite locks on it.
    if (lockFd_ >= 0) ::close(lockFd_);
}

// The statement goes first, because sqlite3_close refuses a connection that still has one.
// Clearing both pointers makes a second call harmless, as when the destructor follows
// keepInMemory().
void UserDefault::close() {
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// With `db_` null from here on, store() still updates the cache but writes nothing, and
// persistenceProblem() gives this reason.
void UserDefault::keepInMemory(const std::string& problem) {
    close();
    openProblem_ = problem;
    log("UserDefault: " + problem);
}

std::string UserDefault::persistenceProblem() const {
    if (!openProblem_.empty()) return openProblem_;
    // A write problem counts only while values are waiting to be saved.
    return unsaved_.empty() ? std::string() : writeProblem_;
}

void UserDefault::store(const std::string& key, const Stored& value) {
    auto it = cache_.find(key);
    // Sets of an unchanged value are common (flags set on every scene); each write costs a sync.
    const bool unchanged = it != cache_.end() && it->second == value && unsaved_.count(key) == 0;
    // The cache comes first, since writeUnsaved() takes the values from it. `unchanged` is false
    // for a key still unsaved, so setting the same value again retries the write.
    cache_[key] = value;
    if (!db_ || unchanged) return;
    unsaved_.insert(key);
    writeUnsaved();
}

// Binds key, type tag and value as parameters 1 to 3. SQLITE_TRANSIENT makes SQLite copy the text.
bool UserDefault::writeOne(const std::string& key, const Stored& value) {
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
    const bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
    // The statement is used again for the next key, and it must be reset before it can take new
    // bindings.
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return ok;
}

bool UserDefault::writeUnsaved() {
    if (!db_) return false;
    if (unsaved_.empty()) return true;
    // One transaction: after a failure every value left in memory reaches the file together.
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto key = unsaved_.begin(); ok && key != unsaved_.end(); ++key)
        ok = writeOne(*key, cache_.at(*key));
    ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        // Fetched before the rollback, which would replace the message.
        const std::string why = sqlite3_errmsg(db_);
        // Autocommit is on when no transaction is open, as after a failed BEGIN; then there is
        // nothing to roll back.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // Logged once per outage: the text stays set through repeated failures and is cleared by
        // the next successful commit.
        if (writeProblem_.empty()) {
            writeProblem_ = "cannot save to " + path_ + " (" + why +
                            "); progress is kept in memory and saved when the disk works again";
            log("UserDefault: " + writeProblem_);
        }
        return false;
    }
    // Only after the commit; until then every key stays listed for the next attempt.
    unsaved_.clear();
    if (!writeProblem_.empty()) {
        log("UserDefault: saving to " + path_ + " works again");
        writeProblem_.clear();
    }
    return true;
}

// Changed values are written as they are set, so this matters after a failed write, which it tries
// again.
bool UserDefault::flush() {
    return writeUnsaved();
}

bool UserDefault::checkpoint() {
    // Also covers a missing database: writeUnsaved() returns false then, so the call below has an
    // open connection.
    if (!writeUnsaved()) return false;
    // TRUNCATE moves the write-ahead log into the database file and cuts the log to zero length.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
        logOnce("UserDefault: cannot checkpoint " + path_ + ": " + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    // Another program may have stored a 64-bit number; wrapping it would turn a huge score into a small one.
    if (const auto* i = std::get_if<int64_t>(&it->second))
        return static_cast<int>(std::clamp<int64_t>(*i, INT_MIN, INT_MAX));
    if (const auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
    // A string is not parsed as a number; it gives the default.
    return defaultValue;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    // Naming the alternative keeps an int from being taken as the bool one, which would be stored
    // under another type tag.
    store(key, Stored(std::in_place_type<int64_t>, value));
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return defaultValue;
    if (const auto* b = std::get_if<bool>(&it->second)) return *b;
    // Any number but 0 counts as true; a string gives the default.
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
    // Numbers and flags are not turned into text.
    return defaultValue;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    store(key, Stored(std::in_place_type<std::string>, value));
}

// Lists the cache, so keys whose values are not yet saved are included.
std::vector<std::string> UserDefault::keys() const {
    std::vector<std::string> out;
    out.reserve(cache_.size());
    for (const auto& [key, value] : cache_)
        out.push_back(key);
    return out;
}

} // namespace engine
