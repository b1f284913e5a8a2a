#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Finds read-only assets on ordered search paths below one asset root, and owns the writable directory.
class FileUtils {
public:
    static FileUtils* getInstance();

    /// Root folder that relative search paths are resolved against (the shipped assets folder).
    void setAssetRoot(const std::string& root);
    const std::string& getAssetRoot() const { return assetRoot_; }
    /// Replaces the search paths (relative ones are below the asset root), tried in order.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    /// Changes whenever the asset root or the search paths change what a name resolves to, so that a
    /// caller may keep the paths it resolved until then.
    uint64_t getLookupGeneration() const { return lookupGeneration_; }
    /// Full path of an asset, or "" when no search path holds it. Absolute names are taken as they are.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    /// Largest file getContents reads; far beyond any asset.
    static constexpr uintmax_t kMaxFileBytes = 256u << 20;
    /// Reads a whole asset (or absolute file); nullopt when missing, unreadable, not a regular file or
    /// larger than kMaxFileBytes.
    std::optional<std::string> getContents(const std::string& name) const;

    /// Directory for progress and pictures the game writes, with a trailing '/'; created on demand.
    /// Safe to call from any thread (the Java part reads settings there on its own threads).
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);
    /// Writes a file atomically (checked writes, sync, rename); on failure logs why and keeps the old file.
    static bool writeFileAtomically(const std::string& path, const std::string& data);
    /// The default writable directory: $XDG_DATA_HOME/brumblet, else ~/.local/share/brumblet.
    static std::string defaultWritablePath();
    /// An XDG base directory: the variable's value when it is an absolute path (relative ones are
    /// ignored, as the XDG rules say), else `homeDefault` under $HOME; empty when neither is known.
    static std::string xdgBaseDirectory(const char* variable, const char* homeDefault);

private:
    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
    uint64_t lookupGeneration_ = 0;
    mutable std::mutex writablePathMutex_;
    std::string writablePath_;
};

} // namespace engine
