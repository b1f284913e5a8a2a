#include "Process.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

namespace {

// VmHWM of a live process in bytes; 0 once it is gone.
double highWaterMark(const std::string& statusFile) {
    std::ifstream in(statusFile);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024.0;
    return 0;
}

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

std::string besideBench(const std::string& name) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? name : (self.parent_path() / name).string();
}

std::string gameBinary() {
    if (const char* env = std::getenv("BRUMBLET_BIN"); env && *env) return env;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : (self.parent_path().parent_path() / "game" / "brumblet").string();
}

ProcessRun runProcess(const std::vector<std::string>& args, bool probePresent) {
    ProcessRun r;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    const std::string probeFile =
        std::filesystem::temp_directory_path() / ("brumblet-present-" + std::to_string(getpid()));
    std::filesystem::remove(probeFile);
    if (probePresent) {
        env.push_back("LD_PRELOAD=" + besideBench("libbrumblet_first_present_probe.so"));
        env.push_back("BRUMBLET_FIRST_PRESENT_FILE=" + probeFile);
    }
    std::vector<std::string> argStore = args;
    std::vector<char*> argv, envp;
    for (auto& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const double start = monotonicSeconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return r;
    // The kernel's ru_maxrss of a spawned child starts from the memory of the process it was spawned
    // from (the exec keeps the old address space's high-water mark), and this process holds every other
    // benchmark's state. So the child's own high-water mark is read from /proc while it runs; it only
    // rises, so the last reading before exit is the peak up to the last few milliseconds.
    const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
    int status = 0;
    rusage usage{};
    for (;;) {
        if (const double hwm = highWaterMark(statusFile); hwm > r.peakResidentBytes)
            r.peakResidentBytes = hwm;
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        if (done < 0) return r;
        usleep(1000);
    }
    r.wallSeconds = monotonicSeconds() - start;
    r.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.ok = r.exitCode == 0;
    if (probePresent) {
        std::ifstream in(probeFile);
        long long ns = 0;
        if (in >> ns) r.firstPresentSeconds = double(ns) / 1e9 - start;
        std::filesystem::remove(probeFile);
    }
    return r;
}

} // namespace bench
