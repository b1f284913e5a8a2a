#pragma once
#include "engine/base/Value.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

/// The ad and service identifiers of one deployment. They live outside the source: in "deployment.ini"
/// in the writable directory or in $XDG_CONFIG_HOME/brumblet/, or in environment variables of the same
/// names, which win. Values are never logged; only key names appear in log lines.
class DeploymentSettings {
public:
    /// The nine keys, in the order the Java part's configuration lists them.
    static const std::array<const char*, 9> kKeys;
    static constexpr const char* kFileName = "deployment.ini";

    /// Reads the settings from the usual places: the writable directory's file, the config directory's
    /// file, then the environment.
    static DeploymentSettings load();
    /// Reads the settings again (load()) and keeps them for kept(): the Java part's configuration
    /// request. Returns what it read.
    static DeploymentSettings reloadKept();
    /// The settings last kept; read once (and kept) when nothing asked for them before.
    static DeploymentSettings kept();
    /// Reads from these files (later ones override earlier ones), then from `getEnv` (null: no variable).
    static DeploymentSettings loadFrom(const std::vector<std::string>& files,
                                       const std::function<const char*(const char*)>& getEnv);
    /// The settings file in the game's config directory ($XDG_CONFIG_HOME, else ~/.config).
    static std::string configDirFile();

    /// The value of a key; "" when the deployment did not set it.
    const std::string& get(const std::string& key) const;
    /// All nine entries as a dictionary of texts (unset ones empty).
    engine::ValueMap toDictionary() const;

private:
    void readFile(const std::string& path);
    std::array<std::string, 9> values_;
};
