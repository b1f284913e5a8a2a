#pragma once
// A SQLite file system over the real one, installed as the default while it lives. For the files under
// one folder it can fail opens, reads, writes or syncs the way the real file system reports them, play a
// read-only folder, and remember each file as it stood at its last sync: what a power loss would leave.
#include <map>
#include <sqlite3.h>
#include <string>

namespace testsupport {

class FaultVfs {
public:
    enum class Fault { None, OpenDenied, ReadError, DiskFull, WriteError, SyncError, ReadOnlyFolder };

    /// Watches the files whose path starts with `folder`.
    explicit FaultVfs(std::string folder);
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    void setFault(Fault fault) { fault_ = fault; }
    /// How many calls the fault has failed so far.
    int failures() const { return failures_; }
    /// Each watched file's bytes at its last sync (or at its first open, for a file that was there
    /// before); files never synced are missing. Writing these out is the folder after a power loss.
    const std::map<std::string, std::string>& durableFiles() const { return durable_; }

    // The file system's entry points; public only so that the C callbacks reach them.
    struct File;
    bool watches(const char* path) const;
    Fault fault() const { return fault_; }
    bool fail() {
        ++failures_;
        return true;
    }
    void recordSync(const std::string& path, sqlite3_file* real);
    void forget(const std::string& path) { durable_.erase(path); }
    void rememberAsFound(const std::string& path);
    sqlite3_vfs* real() const { return real_; }

private:
    std::string folder_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    Fault fault_ = Fault::None;
    int failures_ = 0;
    std::map<std::string, std::string> durable_;
};

} // namespace testsupport
