#pragma once

#include <functional>
#include <string>
#include <vector>

namespace services {

// Starts a program with exactly these arguments: argv[0] is looked up in PATH, and no shell
// ever reads them, so quotes, ";" or "$(...)" in an argument are just characters.
// `on_exit` (optional) receives the exit code (or 128 + signal) on a background thread.
// False (logged) when the program cannot be started.
bool SpawnProcess(const std::vector<std::string>& argv, std::function<void(int exit_code)> on_exit = {});

// Whether a program of that name is on PATH (or, given a path, exists and is executable).
bool ProgramExists(const std::string& name);

}  // namespace services
