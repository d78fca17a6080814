/*
 * Spawns the opener as a child process and returns at once, leaving the wait for its end to a
 * detached thread.
 */
#include "platform/XdgUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "src/core/object/QimDebug.h"

extern char** environ;

void XdgUrlOpener::Open(const std::string& url)
{
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        WriteDebugOutputF("Cannot start xdg-open: %s\n", std::strerror(error));
        return;
    }
    // An ended child stays a zombie until it is waited for; a wait interrupted by a signal is
    // repeated.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
}
