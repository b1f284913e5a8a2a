#include "engine/services/FileUtils.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace engine {

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setAssetRoot(const std::string& root) {
    if (root == assetRoot_) return;
    assetRoot_ = root;
    ++lookupGeneration_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    if (paths == searchPaths_) return;
    searchPaths_ = paths;
    ++lookupGeneration_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    fs::path p(name);
    std::error_code ec;
    if (p.is_absolute()) return fs::is_regular_file(p, ec) ? name : std::string();
    // Asset names come from our own code and data, but never let one climb out of the asset folders.
    for (const auto& part : p)
        if (part == "..") return {};
    for (const auto& dir : searchPaths_) {
        fs::path base = fs::path(dir).is_absolute() ? fs::path(dir) : fs::path(assetRoot_) / dir;
        fs::path full = base / p;
        if (fs::is_regular_file(full, ec)) return full.string();
    }
    fs::path direct = fs::path(assetRoot_) / p;
    if (!assetRoot_.empty() && fs::is_regular_file(direct, ec)) return direct.string();
    return {};
}

std::optional<std::string> FileUtils::getContents(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    if (full.empty()) return std::nullopt;
    // A name from a data file may point anywhere: a device or a FIFO would be read for ever.
    std::error_code ec;
    if (!fs::is_regular_file(full, ec)) return std::nullopt;
    const uintmax_t size = fs::file_size(full, ec);
    if (ec || size > kMaxFileBytes) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    // In one read of the size just measured: through a string stream the atlases were read a few
    // kilobytes at a time and copied twice, milliseconds before their decoding could start.
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
    // A file that grew since it was measured is still read to its end.
    if (in && in.peek() != std::char_traits<char>::eof()) {
        std::ostringstream rest;
        rest << in.rdbuf();
        bytes += rest.str();
    }
    return bytes;
}

std::string FileUtils::xdgBaseDirectory(const char* variable, const char* homeDefault) {
    const char* xdg = std::getenv(variable);
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / homeDefault).string();
    return {};
}

std::string FileUtils::defaultWritablePath() {
    const std::string base = xdgBaseDirectory("XDG_DATA_HOME", ".local/share");
    if (!base.empty()) return (fs::path(base) / "brumblet").string() + "/";
    return (fs::temp_directory_path() / "brumblet").string() + "/";
}

std::string FileUtils::getWritablePath() const {
    std::string dir;
    {
        std::lock_guard<std::mutex> lock(writablePathMutex_);
        dir = writablePath_;
    }
    if (dir.empty()) dir = defaultWritablePath();
    if (dir.back() != '/') dir += '/';
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) logOnce("cannot create the writable directory " + dir + ": " + ec.message());
    return dir;
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(writablePathMutex_);
    writablePath_ = dir;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& data) {
    std::string why;
    if (engine::writeFileAtomically(path, data, &why)) return true;
    log(why);
    return false;
}

} // namespace engine
