#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The player's progress: typed key-value pairs in "UserDefault.sqlite" in the writable directory. Reads
/// come from a cache loaded once at open; every set is committed at once.
class UserDefault {
public:
    static UserDefault* getInstance();
    /// Closes the store; the next getInstance() reopens it from the current writable directory.
    static void resetInstance();

    /// The stored integer (a stored boolean reads as 0/1), else the default.
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    void setIntegerForKey(const std::string& key, int value);
    /// The stored boolean (a stored integer reads as non-zero), else the default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    void setBoolForKey(const std::string& key, bool value);
    /// The stored string, else the default.
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    void setStringForKey(const std::string& key, const std::string& value);
    /// Nothing to do: every set is already committed. Kept for callers that flush at checkpoints.
    void flush() {}
    bool hasKey(const std::string& key) const { return cache_.count(key) != 0; }
    /// Every stored key, sorted.
    std::vector<std::string> keys() const;
    /// True when values are written to the file; false when the store could only be kept in memory.
    bool isPersistent() const { return db_ != nullptr; }
    /// Full path of the store file.
    const std::string& getFilePath() const { return path_; }

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    using Stored = std::variant<int64_t, bool, std::string>;

    explicit UserDefault(std::string path);
    ~UserDefault();
    bool open();
    bool openAndLoad(std::string& why, bool& corrupt);
    void close();
    void moveAside(const std::string& why);
    void store(const std::string& key, const Stored& value);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, Stored> cache_;
};

} // namespace engine
