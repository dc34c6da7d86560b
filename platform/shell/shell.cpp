#include "platform/shell/shell.h"
#include "platform/shell/shell_test.h"
#include "platform/win/env.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string gTestOpener;

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Looks a program up on PATH before forking: the child may only make async-signal-safe calls.
std::string findOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + name;
        if (isExecutableFile(candidate)) return candidate;
    }
    return {};
}

void writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        size -= static_cast<size_t>(n);
    }
}

// Runs argv[0] detached through a double fork: the middle process exits at once and is reaped
// here, so the program is adopted by init and outlives the caller. A close-on-exec pipe carries
// back the errno of a failed chdir or exec; end of file on it means the program is running.
bool spawnDetached(const std::vector<std::string>& args, const std::string& workDir) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const char* dir = workDir.empty() ? nullptr : workDir.c_str();

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t middle = ::fork();
    if (middle < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (middle == 0) {
        ::close(fds[0]);
        ::setsid();
        const pid_t child = ::fork();
        if (child < 0) {
            const int err = errno;
            writeAll(fds[1], &err, sizeof err);
            ::_exit(1);
        }
        if (child > 0) ::_exit(0);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGCHLD, SIG_DFL);
        if (dir && ::chdir(dir) != 0) {
            const int err = errno;
            writeAll(fds[1], &err, sizeof err);
            ::_exit(127);
        }
        ::execve(argv[0], argv.data(), environ);
        const int err = errno;
        writeAll(fds[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(fds[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int childErr = 0;
    ssize_t n;
    do {
        n = ::read(fds[0], &childErr, sizeof childErr);
    } while (n < 0 && errno == EINTR);
    ::close(fds[0]);
    return n == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool openWithOpener(const std::string& path, bool folder) {
    std::error_code ec;
    const bool exists = folder ? std::filesystem::is_directory(path, ec) : std::filesystem::exists(path, ec);
    if (path.empty() || !exists) return false;
    if (gTestOpener.empty() && envHeadless()) return true;
    const std::string opener = gTestOpener.empty() ? findOnPath("xdg-open") : gTestOpener;
    if (opener.empty()) return false;
    // An absolute path can be read neither as an option nor as a URL by the opener.
    const std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec || absolute.empty()) return false;
    return spawnDetached({opener, absolute}, "");
}

// Native binaries and scripts are programs; anything else with an execute bit (common on shared
// drives) is treated as a document.
bool looksLikeProgram(const std::string& path) {
    if (!isExecutableFile(path)) return false;
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    in.read(magic, sizeof magic);
    if (in.gcount() >= 4 && std::memcmp(magic,
                                        "\x7f"
                                        "ELF",
                                        4) == 0)
        return true;
    return in.gcount() >= 2 && magic[0] == '#' && magic[1] == '!';
}

} // namespace

bool shellStartProgram(const std::string& program, const std::string& workDir) {
    if (!isExecutableFile(program)) return false;
    std::error_code ec;
    if (!workDir.empty() && !std::filesystem::is_directory(workDir, ec)) return false;
    // The program gets its own path as argv[0]; made absolute so a relative name still works
    // after the change of folder.
    std::string absolute = std::filesystem::absolute(program, ec).string();
    if (ec) return false;
    return spawnDetached({absolute}, workDir);
}

bool shellOpenDocument(const std::string& path) {
    return openWithOpener(path, false);
}
bool shellOpenFolder(const std::string& path) {
    return openWithOpener(path, true);
}

bool shellExecute(const std::string& verb, const std::string& path, const std::string& workDir) {
    if (verb == "explore") return shellOpenFolder(path);
    if (verb != "open") return false;
    if (looksLikeProgram(path)) return shellStartProgram(path, workDir);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return shellOpenFolder(path);
    return shellOpenDocument(path);
}

void shellSetOpenerForTest(const std::string& opener) {
    gTestOpener = opener;
}
