#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

/// What the bridge does when no Java VM is attached. On the desktop, helper programs are started with an
/// argument vector from PATH, never through a shell, so no text can become a command; in a browser the
/// page does the same jobs (a new tab, the share sheet or the clipboard).
class DesktopHost {
public:
    /// True for http:// and https:// addresses (any letter case) without control characters.
    static bool isOpenableUrl(std::string_view url);
    /// Starts "xdg-open url" and returns its process id (0 in a browser, which starts none), or -1 when
    /// refused or not started. The caller reaps the child (QPlatform does it on a background thread).
    static pid_t openUrl(const std::string& url);
    /// Puts the text on the clipboard through the first clipboard tool found on PATH (wl-copy under
    /// Wayland, then xclip, then xsel); waits for it. In a browser, offers it to the share sheet, else
    /// the clipboard. False when nothing took it.
    static bool copyToClipboard(const std::string& text);
    /// Waits for a started child in the background so it never lingers as a zombie.
    static void reapInBackground(pid_t pid);

private:
    /// posix_spawnp of argv, with stdin from `stdinFd` (-1: inherit); -1 on failure.
    static pid_t spawn(const std::vector<std::string>& argv, int stdinFd);
};
