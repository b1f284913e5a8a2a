#pragma once
// The desktop window's own settings, kept apart from the game's store: whether it was fullscreen and
// the last window size, in $XDG_CONFIG_HOME/brumblet/desktop.ini.
#include <string>

namespace engine {

/// What the desktop window remembers across launches.
struct DesktopSettings {
    bool fullscreen = false;
    /// The last windowed size in window points; 0 when none is known.
    int width = 0, height = 0;

    /// The settings file's path; empty when neither XDG_CONFIG_HOME nor HOME is usable.
    static std::string defaultPath();
    /// Reads the file; a missing file or a bad line leaves the defaults for what it would have set.
    static DesktopSettings load(const std::string& path);
    /// Writes the file atomically, creating its folder; false (with a log line) when it cannot.
    bool save(const std::string& path) const;
};

} // namespace engine
