/*
 * Starts helper programs for opening links and copying text, and collects their exit statuses.
 * Both jobs go through spawn, which builds the argument list, the filtered environment and the
 * optional stdin. copyToClipboard feeds each tool through a socket and waits for it, while openUrl
 * returns at once and leaves the child to its caller, who can pass it to reapInBackground.
 */
#include "platform/DesktopHost.h"

#include "engine/base/Log.h"
#include "platform/DeploymentSettings.h"

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view rest(path);
    while (true) {
        size_t colon = rest.find(':');
        // Without a further colon the npos length takes the whole remainder, so the last directory
        // is tested before the loop ends.
        std::string dir(rest.substr(0, colon));
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

// The game's environment without the deployment settings: a secret given as a variable must not reach
// the browser or the clipboard tool, nor whatever they start.
std::vector<char*> childEnvironment() {
    std::vector<char*> env;
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        bool setting = false;
        for (const char* key : DeploymentSettings::kKeys) {
            std::string_view k(key);
            // The equals sign must follow the key directly: KTPLAY_KEY=x is dropped, while
            // KTPLAY_KEY2=x stays.
            setting = setting ||
                      (entry.size() > k.size() && entry.substr(0, k.size()) == k && entry[k.size()] == '=');
        }
        // These pointers still belong to environ, so the list is for immediate use only.
        if (!setting) env.push_back(*e);
    }
    env.push_back(nullptr);
    return env;
}

// Retries when a signal interrupts the wait. A child killed by a signal gives -1, so 0 means only
// a normal, successful exit.
int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

pid_t DesktopHost::spawn(const std::vector<std::string>& argv, int stdinFd) {
    std::vector<char*> args;
    // Borrows the strings' buffers, so argv must stay unchanged until the spawn call returns.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order added, so this copy must come before the one that closes
    // everything above stderr. The copy on stdin carries no close-on-exec flag and therefore
    // survives into the tool.
    if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // The browser must not inherit the game's open files (the progress database among them).
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    pid_t pid = -1;
    std::vector<char*> env = childEnvironment();
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        engine::logOnce("desktop host: could not start " + argv[0]);
        return -1;
    }
    return pid;
}

pid_t DesktopHost::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        engine::log("desktop host: refused to open a link that is not http or https");
        return -1;
    }
    return spawn({"xdg-open", url}, -1);
}

bool DesktopHost::copyToClipboard(const std::string& text) {
    std::vector<std::vector<std::string>> tools;
    if (std::getenv("WAYLAND_DISPLAY")) tools.push_back({"wl-copy"});
    tools.push_back({"xclip", "-selection", "clipboard"});
    tools.push_back({"xsel", "--clipboard", "--input"});
    for (const auto& tool : tools) {
        if (!onPath(tool[0])) continue;
        // A socket rather than a pipe: send() with MSG_NOSIGNAL cannot raise SIGPIPE if the tool quits early.
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
        // The child gets its own copy of fds[1]. The parent's copy is closed next, so that send
        // fails once the tool has quit.
        pid_t pid = spawn(tool, fds[1]);
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            continue;
        }
        ::shutdown(fds[0], SHUT_RD);
        size_t sent = 0;
        // send may accept only part of the text, so the loop resumes at the first unsent byte.
        while (sent < text.size()) {
            ssize_t n = ::send(fds[0], text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(fds[0]);
        // Closing fds[0] first gives the tool its end of input; without that, it could keep
        // reading while this wait never ends. On failure the next tool gets the whole text again.
        if (waitFor(pid) == 0 && sent == text.size()) return true;
    }
    engine::logOnce("desktop host: no clipboard tool (wl-copy, xclip or xsel) took the share text");
    return false;
}

void DesktopHost::reapInBackground(pid_t pid) {
    // waitpid treats 0 and negative ids as groups of children, so passing them on could reap a
    // child that someone else is waiting for.
    if (pid <= 0) return;
    std::thread([pid] { waitFor(pid); }).detach();
}
