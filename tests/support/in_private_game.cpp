// Runs a command in a game folder of its own, made from the installation folder (see
// private_game.h), for the tests that start the installed programs from a shell line:
//   in_private_game <installation folder> <program> [arguments...]
// The program's saves, e-mail report and logs then stay out of the installation, which the suites
// running alongside read. The folder goes when the program ends; the exit code is the program's.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/private_game.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: in_private_game <installation folder> <program> [arguments...]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec) / ("private-game-" + std::to_string(::getpid()));
    std::string error;
    if (ec || !gamefolderfix::makePrivateGameFolder(argv[1], folder, &error)) {
        std::fprintf(stderr, "in_private_game: cannot make a game folder of its own: %s\n",
                     ec ? ec.message().c_str() : error.c_str());
        return 2;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) {
            std::perror("in_private_game: chdir");
            ::_exit(127);
        }
        ::setenv("PWD", folder.c_str(), 1);
        ::execvp(argv[2], argv + 2);
        std::perror("in_private_game: exec");
        ::_exit(127);
    }
    int status = 0;
    const bool ended = child > 0 && ::waitpid(child, &status, 0) == child;
    fs::remove_all(folder, ec);
    if (!ended) {
        std::perror("in_private_game: run");
        return 2;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    std::fprintf(stderr, "in_private_game: %s ended by signal %d\n", argv[2],
                 WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
