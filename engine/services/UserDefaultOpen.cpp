// Opening the store. The rule that keeps progress safe: only a file SQLite itself calls damaged (not a
// database, corrupt, or tables of another shape) is moved aside, and it is moved with its bytes untouched.
// Anything else (an I/O error, no permission, a read-only folder, another instance) leaves the file as it
// is; the game then plays from memory, says why, and tries again at the next start.
#include "engine/services/UserDefault.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

// Long enough for another program's short transaction, short enough that a start never seems to hang.
constexpr int kBusyWaitMs = 2000;
constexpr int kLockWaitMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* kEntriesKind = "SELECT type FROM sqlite_master WHERE name = 'entries'";
constexpr const char* kSelectAll = "SELECT key, type, value FROM entries";
constexpr const char* kUpsert = "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

std::string columnText(sqlite3_stmt* st, int column) {
    const unsigned char* text = sqlite3_column_text(st, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(st, column)));
}

// A path in a URI must not be read as query parameters or escapes, whatever its characters.
std::string fileUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

UserDefault::Verdict UserDefault::verdictFor(int sqliteCode) {
    switch (sqliteCode & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Verdict::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Verdict::Busy;
    case SQLITE_READONLY:
        return Verdict::NeedsRecovery;
    default:
        return Verdict::Unreadable;
    }
}

void UserDefault::open() {
    const std::string otherInstance =
        "another instance of the game is using " + path_ + "; progress of this one will not be kept";
    const bool owner = lockAgainstOtherInstances();
    std::string why;
    Verdict verdict = readExisting(why);
    if (!owner) {
        // Its values are still worth playing from; only the owner may write or move anything.
        keepInMemory(otherInstance);
        return;
    }
    if (verdict == Verdict::Damaged) {
        cache_.clear();
        if (!moveAside(why)) return;
        if (!lockAgainstOtherInstances()) {
            keepInMemory(otherInstance);
            return;
        }
        verdict = Verdict::Good;
    }
    switch (verdict) {
    case Verdict::Busy:
        keepInMemory(otherInstance + " (" + why + ")");
        return;
    case Verdict::Unreadable:
        keepInMemory("cannot read " + path_ + " (" + why +
                     "); the file is kept as it is and tried again at the next start, progress will not be "
                     "kept until then");
        return;
    case Verdict::ReadOnly:
        keepInMemory("cannot write to " + path_ + " (" + why +
                     "); playing from its values, but progress will not be kept");
        return;
    default:
        break;
    }
    if (!openForWriting(why)) {
        keepInMemory("cannot write to " + path_ + " (" + why + "); progress is kept in memory only and " +
                     (cache_.empty() ? "will not be kept" : "playing from the stored values"));
    }
}

bool UserDefault::lockAgainstOtherInstances() {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A read-only folder or file can still be locked for reading, so two instances still take turns.
    if (lockFd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        lockFd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    // Nothing to lock (no folder, a directory in the file's place): the open that follows says why.
    if (lockFd_ < 0) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
    while (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

UserDefault::Verdict UserDefault::readExisting(std::string& why) {
    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    if (!fs::exists(status)) return Verdict::Good;
    if (fs::is_directory(status)) {
        why = "a directory is in its place";
        return Verdict::Damaged;
    }
    auto attempt = [&](const std::string& name, int flags) {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        Verdict v = rc == SQLITE_OK ? readWith(db, why) : verdictFor(rc);
        if (rc != SQLITE_OK) why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return v;
    };
    // Read-only first, so that nothing is written into a file that may turn out to be damaged.
    Verdict verdict = attempt(path_, SQLITE_OPEN_READONLY);
    if (verdict == Verdict::NeedsRecovery) {
        // Rolling back a journal or recovering a log writes, and a damaged store must still be moved aside
        // as it was: recover a copy. If it is sound, the connection for writing recovers the file itself.
        std::string templ = path_ + ".check-XXXXXX";
        if (::mkdtemp(templ.data())) {
            const fs::path copy = fs::path(templ) / "UserDefault.sqlite";
            std::error_code ignored;
            for (const char* suffix : {"", "-wal", "-journal"})
                if (fs::exists(path_ + suffix, ignored))
                    fs::copy_file(path_ + suffix, copy.string() + suffix, ignored);
            verdict = attempt(copy.string(), SQLITE_OPEN_READWRITE);
            fs::remove_all(templ, ignored);
        }
        if (verdict == Verdict::NeedsRecovery) verdict = Verdict::Unreadable;
    }
    if (verdict != Verdict::Unreadable) return verdict;
    // A write-ahead-log reader needs files beside the store, which a read-only folder cannot hold: read the
    // file as it is, and write nothing, since its newest values may sit in a log that could not be read.
    const std::string firstWhy = why;
    if (attempt(fileUri(path_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) == Verdict::Good) {
        why = firstWhy;
        return Verdict::ReadOnly;
    }
    why = firstWhy;
    return Verdict::Unreadable;
}

UserDefault::Verdict UserDefault::readWith(sqlite3* db, std::string& why) {
    sqlite3_busy_timeout(db, kBusyWaitMs);
    auto failed = [&](int rc) {
        why = sqlite3_errmsg(db);
        return verdictFor(rc);
    };
    // The first statement reads the header, so a file that is not a database fails here.
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, kEntriesKind, -1, &st, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_step(st);
    const std::string kind = rc == SQLITE_ROW ? columnText(st, 0) : "";
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failed(rc);

    if ((rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr)) != SQLITE_OK)
        return failed(rc);
    rc = sqlite3_step(st);
    std::string report = rc == SQLITE_ROW ? columnText(st, 0) : "";
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return failed(rc);
    if (report != "ok") {
        // The report spans lines; the log keeps to one.
        std::replace(report.begin(), report.end(), '\n', ' ');
        why = "integrity check: " + report;
        return Verdict::Damaged;
    }
    if (kind.empty()) return Verdict::Good;

    // A view, other columns or a key without its constraint: the table is not ours.
    sqlite3_stmt* upsert = nullptr;
    if (kind != "table" || sqlite3_prepare_v2(db, kSelectAll, -1, &st, nullptr) != SQLITE_OK) {
        why = "unexpected schema: entries is a " + kind + " of another shape";
        return Verdict::Damaged;
    }
    if (sqlite3_prepare_v2(db, kUpsert, -1, &upsert, nullptr) != SQLITE_OK) {
        why = std::string("unexpected schema: ") + sqlite3_errmsg(db);
        sqlite3_finalize(st);
        return Verdict::Damaged;
    }
    sqlite3_finalize(upsert);
    std::map<std::string, Stored> values;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) == SQLITE_NULL) continue;
        const std::string key = columnText(st, 0);
        const int type = sqlite3_column_int(st, 1);
        const int valueType = sqlite3_column_type(st, 2);
        if (type == kTypeInteger && valueType == SQLITE_INTEGER) {
            values[key] = static_cast<int64_t>(sqlite3_column_int64(st, 2));
        } else if (type == kTypeBool && valueType == SQLITE_INTEGER) {
            values[key] = sqlite3_column_int64(st, 2) != 0;
        } else if (type == kTypeString && valueType == SQLITE_TEXT) {
            values[key] = columnText(st, 2);
        } else {
            log("UserDefault: ignoring the stored value of \"" + key + "\" (unknown type)");
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return failed(rc);
    cache_ = std::move(values);
    return Verdict::Good;
}

bool UserDefault::openForWriting(std::string& why) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto failed = [&] {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return false;
    };
    if (rc != SQLITE_OK) return failed();
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    sqlite3_stmt* st = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr)) != SQLITE_OK)
        return failed();
    rc = sqlite3_step(st);
    const std::string mode = rc == SQLITE_ROW ? columnText(st, 0) : "";
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return failed();
    if (mode != "wal") {
        why = "cannot keep a write-ahead log beside it";
        return false;
    }
    // Every set is synced, so a power loss keeps each value the game was told is saved.
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failed();
    if ((rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) return failed();
    if ((rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) !=
        SQLITE_OK)
        return failed();
    return true;
}

bool UserDefault::moveAside(const std::string& why) {
    std::error_code ec;
    std::string aside = path_ + ".corrupt-" + std::to_string(wallTime());
    // Two failures within one second must not overwrite the first copy.
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = path_ + ".corrupt-" + std::to_string(wallTime()) + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
        keepInMemory(path_ + " is unusable (" + why + ") and cannot be moved aside (" + ec.message() +
                     "); progress will not be kept");
        return false;
    }
    // The logs belong with the old file: replayed into the fresh store they would bring the damage back.
    std::error_code ignored;
    for (const char* suffix : {"-wal", "-journal"})
        if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, aside + suffix, ignored);
    fs::remove(path_ + "-shm", ignored);
    log("UserDefault: " + path_ + " is unusable (" + why + "); moved aside to " + aside +
        ", starting with defaults");
    return true;
}

} // namespace engine
