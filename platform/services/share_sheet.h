#pragma once

#include "platform/engine/main_thread.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace services {

// How a share ended.
struct ShareOutcome {
    bool handed_over = false;
    // What to tell the player of where the picture went, where no system sheet of its own shows it
    // (a desktop: the program that got it, or where the file is); empty where the system shows it.
    std::string note;
};

// The system share sheet: gather a file, a subject and a text, then share. Each Share starts
// the next share from scratch.
class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    virtual void AddFile(const std::filesystem::path& file) = 0;
    virtual void SetSubject(std::string subject) = 0;
    virtual void SetText(std::string text) = 0;
    // `done` (optional) runs on the main thread once the share is over.
    virtual void Share(std::function<void(const ShareOutcome&)> done = {}) = 0;
};

struct ShareRecord {
    std::vector<std::filesystem::path> files;
    std::string subject;
    std::string text;
};

// The desktop share sheet. Files must lie inside `shareable_folder` (the temporary cache): a
// share of anything else is refused. With a command, each argument of it has "{file}",
// "{subject}" and "{text}" replaced and the program is run directly, never through a shell
// ("{file}" as a whole argument stands for every file, one argument each). Without a command
// the share is written to the log. Either way the outcome's note tells the player: which program
// got the picture, or where the file lies (the home folder written as ~).
class DesktopShareSheet final : public ShareSheet {
  public:
    DesktopShareSheet(std::filesystem::path shareable_folder, std::vector<std::string> command = {},
                      engine::MainThreadQueue& queue = engine::MainThreadQueue::Default());

    void AddFile(const std::filesystem::path& file) override;
    void SetSubject(std::string subject) override;
    void SetText(std::string text) override;
    void Share(std::function<void(const ShareOutcome&)> done = {}) override;

    // Every share handed over so far, oldest first.
    const std::vector<ShareRecord>& Shared() const { return shared_; }

  private:
    std::filesystem::path shareable_folder_;
    std::vector<std::string> command_;
    engine::MainThreadQueue& queue_;
    ShareRecord current_;
    std::vector<ShareRecord> shared_;
};

}  // namespace services
