/*
 * Starts a program directly, without a shell, and reports its exit code later. SpawnProcess turns
 * the arguments into a null-terminated array for posix_spawnp, then gives the pid to a detached
 * thread, which waits for the child and calls the callback. ProgramExists searches PATH itself, so
 * a name can be tested without starting anything.
 */
#include "platform/services/process_spawn.h"

#include "platform/engine/log.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

extern char** environ;

namespace services {

bool SpawnProcess(const std::vector<std::string>& argv, std::function<void(int)> on_exit) {
    if (argv.empty() || argv.front().empty()) {
        engine::Log::Error("Spawn: no program given");
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings in argv, which outlive the spawn call; the cast is there
    // because posix_spawnp takes char* but does not write through it.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads nothing from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    // posix_spawnp returns the error number instead of setting errno, so strerror gets that value.
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        engine::Log::Error("Spawn: cannot start " + argv.front() + ": " + std::strerror(error));
        return false;
    }
    // Reap the child so it never lingers as a zombie.
    std::thread([pid, on_exit = std::move(on_exit)] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A child that exits with 3 gives 3; one killed by signal 9 gives 128 + 9 = 137.
        const int code =
            WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        if (on_exit) on_exit(code);
    }).detach();
    return true;
}

bool ProgramExists(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry, as between the colons of "/bin::/usr/bin", would otherwise test "/name"
        // in the root folder.
        if (folder.empty()) continue;
        if (access((folder + "/" + name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

}  // namespace services
