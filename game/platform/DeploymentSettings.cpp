/*
 * Merges settings from ini files and environment variables into an array of strings that runs
 * parallel to kKeys. load names the sources, loadFrom applies them in order and readFile parses
 * one file, each later source overwriting the slots it sets. reloadKept and kept share one
 * process-wide copy under a mutex and return copies of it, so a later reload does not change what
 * a caller already holds.
 */
#include "platform/DeploymentSettings.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>

const std::array<const char*, 9> DeploymentSettings::kKeys = {
    "ADGDT_APP_ID",          "ADGDT_BANNER_ID", "ADGDT_INTERSTITIAL_ID", "ADMOB_BANNER_ID",
    "ADMOB_INTERSTITIAL_ID", "CHARTBOOST_ID",   "CHARTBOOST_SIGNATURE",  "KTPLAY_KEY",
    "KTPLAY_SECRET"};

namespace {

// The position found here also indexes values_. The match is exact, including letter case; -1
// means unknown and must be checked before indexing.
int keyIndex(const std::string& key) {
    for (size_t i = 0; i < DeploymentSettings::kKeys.size(); ++i)
        if (key == DeploymentSettings::kKeys[i]) return static_cast<int>(i);
    return -1;
}

// Strips \r as well, because getline removes only the \n of a Windows line ending.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Written from the Java part's thread, read on the game's main thread.
std::mutex gKeptMutex;
std::optional<DeploymentSettings> gKept;

} // namespace

// An empty result means no config directory is known; loadFrom skips empty paths.
std::string DeploymentSettings::configDirFile() {
    const std::string base = engine::FileUtils::xdgBaseDirectory("XDG_CONFIG_HOME", ".config");
    if (base.empty()) return {};
    return base + "/brumblet/" + kFileName;
}

DeploymentSettings DeploymentSettings::load() {
    // The writable directory is the more specific place (one per data directory), so it is read last.
    std::string writable = engine::FileUtils::getInstance()->getWritablePath() + kFileName;
    return loadFrom({configDirFile(), writable}, [](const char* name) { return std::getenv(name); });
}

DeploymentSettings DeploymentSettings::reloadKept() {
    DeploymentSettings fresh = load();
    // The files are read before the lock is taken, so kept() on another thread does not wait for
    // that reading.
    std::lock_guard<std::mutex> lock(gKeptMutex);
    gKept = fresh;
    return fresh;
}

DeploymentSettings DeploymentSettings::kept() {
    std::lock_guard<std::mutex> lock(gKeptMutex);
    // Loading under the lock means two threads asking first at the same time cause one read, not
    // two.
    if (!gKept) gKept = load();
    return *gKept;
}

DeploymentSettings DeploymentSettings::loadFrom(const std::vector<std::string>& files,
                                                const std::function<const char*(const char*)>& getEnv) {
    DeploymentSettings s;
    for (const std::string& f : files)
        if (!f.empty()) s.readFile(f);
    if (getEnv) {
        // Only a null result counts as unset: a variable set to empty text still overrides the
        // file's value.
        for (size_t i = 0; i < kKeys.size(); ++i)
            if (const char* v = getEnv(kKeys[i])) s.values_[i] = v;
    }
    return s;
}

void DeploymentSettings::readFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IROTH))
        engine::logOnce("deployment settings: " + path + " is readable by every user; it holds a secret");
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#' || t[0] == ';' || t[0] == '[') continue;
        // Splits at the first equals sign, so a value may contain more of them: KEY=a=b gives the
        // value a=b.
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            engine::log("deployment settings: " + path + " line " + std::to_string(number) +
                        " is not KEY=value");
            continue;
        }
        std::string key = trim(t.substr(0, eq));
        std::string value = trim(t.substr(eq + 1));
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one. Trimming came first, so spaces inside the quotes survive.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        int idx = keyIndex(key);
        if (idx < 0) {
            // Only the line number: a mistyped line may hold a value in its key part.
            engine::log("deployment settings: " + path + " line " + std::to_string(number) +
                        " names no known key");
            continue;
        }
        // When a key is repeated the last line wins, even if its value is empty.
        values_[static_cast<size_t>(idx)] = value;
    }
}

const std::string& DeploymentSettings::get(const std::string& key) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kEmpty;
    int idx = keyIndex(key);
    return idx < 0 ? kEmpty : values_[static_cast<size_t>(idx)];
}

engine::ValueMap DeploymentSettings::toDictionary() const {
    engine::ValueMap m;
    for (size_t i = 0; i < kKeys.size(); ++i)
        m.emplace(kKeys[i], values_[i]);
    return m;
}
