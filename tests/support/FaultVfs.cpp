/*
 * Puts a layer between SQLite and the default file system that can make chosen operations fail for
 * paths under one prefix. The constructor registers it as the default, so databases opened
 * afterwards without a named VFS pass through vfsOpen, which pairs each file with a real one. The
 * file methods then either return an error for the current fault or forward to the real file.
 * Successful syncs of watched files also store a copy of their contents as the durable state.
 * Connections opened through it must close before it is destroyed.
 */
#include "support/FaultVfs.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

namespace testsupport {

// Lives in memory that SQLite allocates. The base has to stay the first member, since SQLite
// passes a pointer to it and self() casts that back to File. The real file's own structure follows
// directly behind this one.
struct FaultVfs::File {
    sqlite3_file base;
    FaultVfs* owner;
    sqlite3_file* real;
    std::string path;
    bool watched;
};

namespace {

using File = FaultVfs::File;
using Fault = FaultVfs::Fault;

File* self(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}
sqlite3_file* realOf(sqlite3_file* f) {
    return self(f)->real;
}
FaultVfs* ownerOf(sqlite3_vfs* vfs) {
    return static_cast<FaultVfs*>(vfs->pAppData);
}
// Whether the fault of this watched file is one of the given kinds; counts the failure when it is.
bool failing(sqlite3_file* f, std::initializer_list<Fault> kinds) {
    File* file = self(f);
    // Files outside the watched prefix never fail, whatever fault is set.
    if (!file->watched) return false;
    for (Fault k : kinds)
        if (file->owner->fault() == k) return file->owner->fail();
    return false;
}

int fileClose(sqlite3_file* f) {
    sqlite3_file* real = realOf(f);
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    // SQLite frees the raw memory but knows nothing of the C++ members, so the destructor is
    // called by hand to release the path. It comes last because the real file is reached through
    // this object.
    self(f)->~File();
    return rc;
}
int fileRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    if (failing(f, {Fault::ReadError})) return SQLITE_IOERR_READ;
    return realOf(f)->pMethods->xRead(realOf(f), out, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // A full disk has its own result code, which SQLite reports differently from a general write
    // error. In both cases the real file is left untouched.
    if (failing(f, {Fault::DiskFull})) return SQLITE_FULL;
    if (failing(f, {Fault::WriteError})) return SQLITE_IOERR_WRITE;
    return realOf(f)->pMethods->xWrite(realOf(f), data, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (failing(f, {Fault::DiskFull, Fault::WriteError})) return SQLITE_IOERR_TRUNCATE;
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    if (failing(f, {Fault::SyncError})) return SQLITE_IOERR_FSYNC;
    const int rc = realOf(f)->pMethods->xSync(realOf(f), flags);
    // Only a sync that the real file confirmed moves the durable copy forward. After a failed one,
    // the copy from the last good sync stays.
    if (rc == SQLITE_OK && self(f)->watched) self(f)->owner->recordSync(self(f)->path, realOf(f));
    return rc;
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int fileLock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int fileCheckReserved(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int fileDevice(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, p);
}

// Filled by position, so the order must match sqlite3_io_methods. The leading 3 is the interface
// version, which tells SQLite that the shared-memory and fetch entries are present.
const sqlite3_io_methods kMethods = {
    3,           fileClose,      fileRead,          fileWrite,   fileTruncate,   fileSync,   fileSize,
    fileLock,    fileUnlock,     fileCheckReserved, fileControl, fileSectorSize, fileDevice, fileShmMap,
    fileShmLock, fileShmBarrier, fileShmUnmap,      fileFetch,   fileUnfetch,
};

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags, int* outFlags) {
    FaultVfs* owner = ownerOf(vfs);
    // SQLite passes a null name for temporary files; these get an empty path and are not watched.
    File* file = new (out) File{{nullptr}, owner, nullptr, name ? name : "", name && owner->watches(name)};
    // The real file starts right after File in the same block: were File 72 bytes long, it would
    // begin at byte 72. The constructor's szOsFile reserves room for both.
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(out) + sizeof(File));
    // Null pMethods tell SQLite not to call xClose for this file, so the File must be destroyed
    // here or its path would leak.
    auto refuse = [&](int rc) {
        owner->fail();
        file->~File();
        out->pMethods = nullptr;
        return rc;
    };
    if (file->watched) {
        std::error_code ec;
        // Asked before the real open, which may create the file.
        const bool exists = std::filesystem::exists(file->path, ec);
        // Applies to the main database alone; journals and other side files still open.
        if (owner->fault() == Fault::OpenDenied && (flags & SQLITE_OPEN_MAIN_DB))
            return refuse(SQLITE_CANTOPEN);
        if (owner->fault() == Fault::ReadOnlyFolder) {
            if (!exists) return refuse(SQLITE_CANTOPEN);
            // An existing file opens for reading only. For example, READWRITE, CREATE and MAIN_DB
            // (0x106) become READONLY and MAIN_DB (0x101).
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        // Saves the contents from before this connection can change them, as the first durable
        // state.
        if (exists) owner->rememberAsFound(file->path);
    }
    sqlite3_vfs* real = owner->real();
    const int rc = real->xOpen(real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        file->~File();
        out->pMethods = nullptr;
        return rc;
    }
    out->pMethods = &kMethods;
    return SQLITE_OK;
}
int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    FaultVfs* owner = ownerOf(vfs);
    if (owner->watches(name)) {
        if (owner->fault() == Fault::ReadOnlyFolder && owner->fail()) return SQLITE_IOERR_DELETE;
        owner->forget(name);
    }
    return owner->real()->xDelete(owner->real(), name, syncDir);
}
int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    FaultVfs* owner = ownerOf(vfs);
    // Answers "not writable" as a successful query, with zero in out. Questions about mere
    // existence still go to the real file system.
    if (flags == SQLITE_ACCESS_READWRITE && owner->fault() == Fault::ReadOnlyFolder && owner->watches(name)) {
        *out = 0;
        return SQLITE_OK;
    }
    return owner->real()->xAccess(owner->real(), name, flags, out);
}
int vfsFullPath(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return ownerOf(vfs)->real()->xFullPathname(ownerOf(vfs)->real(), name, n, out);
}
int vfsRandomness(sqlite3_vfs* vfs, int n, char* out) {
    return ownerOf(vfs)->real()->xRandomness(ownerOf(vfs)->real(), n, out);
}
int vfsSleep(sqlite3_vfs* vfs, int micros) {
    return ownerOf(vfs)->real()->xSleep(ownerOf(vfs)->real(), micros);
}
int vfsCurrentTime(sqlite3_vfs* vfs, double* out) {
    return ownerOf(vfs)->real()->xCurrentTime(ownerOf(vfs)->real(), out);
}
int vfsLastError(sqlite3_vfs* vfs, int n, char* out) {
    return ownerOf(vfs)->real()->xGetLastError(ownerOf(vfs)->real(), n, out);
}
int vfsCurrentTime64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return ownerOf(vfs)->real()->xCurrentTimeInt64(ownerOf(vfs)->real(), out);
}

} // namespace

// The default VFS is looked up before this one registers itself; afterwards the same lookup would
// return this object.
FaultVfs::FaultVfs(std::string folder) : folder_(std::move(folder)), real_(sqlite3_vfs_find(nullptr)) {
    // Version 2 announces xCurrentTimeInt64 to SQLite.
    vfs_.iVersion = 2;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "brumblet-fault";
    vfs_.pAppData = this;
    vfs_.xOpen = vfsOpen;
    vfs_.xDelete = vfsDelete;
    vfs_.xAccess = vfsAccess;
    vfs_.xFullPathname = vfsFullPath;
    vfs_.xRandomness = vfsRandomness;
    vfs_.xSleep = vfsSleep;
    vfs_.xCurrentTime = vfsCurrentTime;
    vfs_.xGetLastError = vfsLastError;
    vfs_.xCurrentTimeInt64 = vfsCurrentTime64;
    // The 1 makes this the default VFS. Connections that are already open keep the one they were
    // opened with.
    sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
}

bool FaultVfs::watches(const char* path) const {
    // A plain text prefix test at position 0. Given a database's full path as the folder, it also
    // covers side files such as the same name with "-journal" added.
    return path && std::string(path).rfind(folder_, 0) == 0;
}

// Reads through the real file's methods, so an injected read error cannot disturb the copy. If the
// size or the bytes can't be read, the earlier copy stays; an empty file is stored as empty.
void FaultVfs::recordSync(const std::string& path, sqlite3_file* real) {
    sqlite3_int64 size = 0;
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK) return;
    std::string bytes(static_cast<size_t>(size), '\0');
    if (size > 0 && real->pMethods->xRead(real, bytes.data(), static_cast<int>(size), 0) != SQLITE_OK) return;
    durable_[path] = std::move(bytes);
}

void FaultVfs::rememberAsFound(const std::string& path) {
    // The first copy wins. Reopening a file after unsynced writes must not turn those bytes into
    // durable ones.
    if (durable_.count(path)) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    durable_[path] = bytes.str();
}

} // namespace testsupport
