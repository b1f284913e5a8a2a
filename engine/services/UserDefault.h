#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The player's progress: typed key-value pairs in "UserDefault.sqlite" in the writable directory. Reads
/// come from a cache loaded once at open; every set is committed (and synced) at once. When the file
/// cannot be written the values live on in memory and are written as soon as the disk works again.
class UserDefault {
public:
    static UserDefault* getInstance();
    /// The store if it is open, else null; never opens one.
    static UserDefault* peekInstance();
    /// Writes what is still unsaved, checkpoints and closes the store; the next getInstance() reopens it
    /// from the current writable directory.
    static void resetInstance();

    /// The stored integer clamped to the range of int (a stored boolean reads as 0/1), else the default.
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    void setIntegerForKey(const std::string& key, int value);
    /// The stored boolean (a stored integer reads as non-zero), else the default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    void setBoolForKey(const std::string& key, bool value);
    /// The stored string, else the default.
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    void setStringForKey(const std::string& key, const std::string& value);
    /// Tries again to write values an earlier failure left in memory; true when the file holds them all.
    bool flush();
    /// Flushes, then moves the write-ahead log into the main file so that it alone holds the progress.
    bool checkpoint();
    bool hasKey(const std::string& key) const { return cache_.count(key) != 0; }
    /// Every stored key, sorted.
    std::vector<std::string> keys() const;
    /// True when every value is on disk and later sets will be; false while progress lives in memory.
    bool isPersistent() const { return db_ != nullptr && unsaved_.empty(); }
    /// Why progress is not being kept (one line naming the file and the reason); empty when it is.
    std::string persistenceProblem() const;
    /// Full path of the store file.
    const std::string& getFilePath() const { return path_; }

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    using Stored = std::variant<int64_t, bool, std::string>;
    /// Stored in the type column; the value column has no declared type, so SQLite keeps what is bound.
    enum StoredType : int { kTypeInteger = 0, kTypeBool = 1, kTypeString = 2 };
    /// What reading an existing file showed: its values are usable (and the file may be written, or only
    /// read), it is damaged, it cannot be read now, another program holds it, or reading it needs a
    /// recovery that writes.
    enum class Verdict { Good, ReadOnly, Damaged, Unreadable, Busy, NeedsRecovery };
    static Verdict verdictFor(int sqliteCode);

    explicit UserDefault(std::string path);
    ~UserDefault();
    void open();
    bool lockAgainstOtherInstances();
    Verdict readExisting(std::string& why);
    Verdict readWith(sqlite3* db, std::string& why);
    bool openForWriting(std::string& why);
    bool moveAside(const std::string& why);
    void close();
    void keepInMemory(const std::string& problem);
    void store(const std::string& key, const Stored& value);
    bool writeUnsaved();
    bool writeOne(const std::string& key, const Stored& value);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    /// Held (flock) while this process owns the store, so a second instance never overwrites its counters.
    int lockFd_ = -1;
    std::map<std::string, Stored> cache_;
    /// Keys whose current value has not reached the file yet.
    std::set<std::string> unsaved_;
    /// Set when the store could not be used from the start (read-only, unreadable, owned by another).
    std::string openProblem_;
    /// Set while writes fail; cleared when they work again.
    std::string writeProblem_;
};

} // namespace engine
