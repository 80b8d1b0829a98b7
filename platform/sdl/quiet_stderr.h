#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

// Keeps what C libraries write to stderr off the terminal while it lives: the drivers SDL probes
// (sound servers, display servers) print lines of their own when they find nothing, and the game
// reports the outcome itself in one line. Use it around start-up probing only, where nothing
// else of ours writes.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace engine
