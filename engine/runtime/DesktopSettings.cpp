/*
 * Stores the window state as key=value lines. Loading starts from the defaults and overlays what
 * parses, while saving rewrites the whole file, so lines it does not know are not carried over.
 */
#include "engine/runtime/DesktopSettings.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Both limits are themselves accepted.
constexpr int kSmallest = 16, kLargest = 16384;

bool parseSide(const std::string& text, int& out) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must fill the whole text: "800" passes, while "800px" and " 800" are refused and
    // leave out untouched.
    if (ec != std::errc() || p != text.data() + text.size() || v < kSmallest || v > kLargest) return false;
    out = v;
    return true;
}

} // namespace

std::string DesktopSettings::defaultPath() {
    const std::string base = FileUtils::xdgBaseDirectory("XDG_CONFIG_HOME", ".config");
    return base.empty() ? std::string() : base + "/brumblet/desktop.ini";
}

DesktopSettings DesktopSettings::load(const std::string& path) {
    DesktopSettings s;
    if (path.empty()) return s;
    std::ifstream in(path);
    std::string line;
    int w = 0, h = 0;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "fullscreen" && (value == "true" || value == "false")) s.fullscreen = value == "true";
        if (key == "width") parseSide(value, w);
        // When a key repeats, the last valid line wins, since a refused one keeps the earlier
        // number.
        if (key == "height") parseSide(value, h);
    }
    // A size counts only whole.
    if (w > 0 && h > 0) {
        s.width = w;
        s.height = h;
    }
    return s;
}

bool DesktopSettings::save(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code ec;
    // The error code keeps this from throwing; the result that counts is that of the write below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ostringstream out;
    out << "fullscreen=" << (fullscreen ? "true" : "false") << "\n";
    // An unknown size is left out, so the next load reports 0 again.
    if (width > 0 && height > 0) out << "width=" << width << "\nheight=" << height << "\n";
    if (!FileUtils::writeFileAtomically(path, out.str())) {
        log("cannot keep the window settings in " + path);
        return false;
    }
    return true;
}

} // namespace engine
