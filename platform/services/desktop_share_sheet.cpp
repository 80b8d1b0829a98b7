/*
 * Gathers files, a subject and a text into one record, then hands it to a configured command or,
 * with no command, tells the player where the picture lies. Share takes the record, checks its
 * files, logs and remembers it, and builds the argument list from the command's placeholders.
 * Outcomes reach the caller through the main-thread queue, not from inside Share itself.
 */
#include "platform/services/share_sheet.h"

#include <cstdlib>

#include "platform/engine/log.h"
#include "platform/services/process_spawn.h"
#include "platform/services/safe_file_name.h"

namespace services {
namespace {

// One pass, so a subject that itself contains "{text}" stays as written.
std::string Fill(const std::string& pattern, const ShareRecord& share) {
    // {file} stands for the first file here, or for nothing when there is none; Share handles a
    // part that is exactly "{file}" itself.
    const std::pair<std::string, std::string> values[] = {
        {"{file}", share.files.empty() ? std::string() : share.files.front().string()},
        {"{subject}", share.subject},
        {"{text}", share.text},
    };
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        bool replaced = false;
        for (const auto& [key, value] : values) {
            if (pattern.compare(i, key.size(), key) == 0) {
                out += value;
                i += key.size();
                replaced = true;
                break;
            }
        }
        // Text that starts no known placeholder is copied one character at a time, so "{name}"
        // comes out unchanged.
        if (!replaced) out += pattern[i++];
    }
    return out;
}

// A path as a player reads it: the home folder as ~.
std::string Readable(const std::filesystem::path& file) {
    const std::string path = file.string();
    const char* home = std::getenv("HOME");
    if (home && *home) {
        // The slash keeps a neighbouring folder from matching: with HOME=/home/play,
        // /home/play/a.png becomes ~/a.png, but /home/player/a.png stays whole.
        const std::string prefix = std::string(home) + "/";
        if (path.rfind(prefix, 0) == 0) return "~/" + path.substr(prefix.size());
    }
    return path;
}

std::string WhereItIs(const ShareRecord& share) {
    return share.files.empty() ? std::string() : Readable(share.files.front());
}

}  // namespace

DesktopShareSheet::DesktopShareSheet(std::filesystem::path shareable_folder, std::vector<std::string> command,
                                     engine::MainThreadQueue& queue)
    : shareable_folder_(std::move(shareable_folder)), command_(std::move(command)), queue_(queue) {}

// Nothing is checked at this point; Share tests the file when it is called.
void DesktopShareSheet::AddFile(const std::filesystem::path& file) {
    current_.files.push_back(file);
}
void DesktopShareSheet::SetSubject(std::string subject) {
    current_.subject = std::move(subject);
}
void DesktopShareSheet::SetText(std::string text) {
    current_.text = std::move(text);
}

void DesktopShareSheet::Share(std::function<void(const ShareOutcome&)> done) {
    ShareRecord share = std::move(current_);
    // A moved-from record has unspecified contents, so it is reset. The next share starts empty
    // even if this one is refused.
    current_ = {};
    // `this` is used only while Share runs; the posted task carries its own copies.
    auto finish = [this, done](bool handed_over, std::string note) {
        queue_.Post([done, handed_over, note = std::move(note)] {
            if (done) done(ShareOutcome{handed_over, note});
        });
    };
    // One unsuitable file refuses the whole share, before it is added to shared_. A share without
    // files passes, since text alone can be shared.
    for (const auto& file : share.files) {
        if (!IsInsideFolder(file, shareable_folder_) || !std::filesystem::is_regular_file(file)) {
            engine::Log::Error("Share: refusing " + file.string() + ": only files in " +
                               shareable_folder_.string() + " can be shared");
            finish(false, "Sharing did not work");
            return;
        }
    }
    std::string listing;
    for (const auto& file : share.files) listing += (listing.empty() ? "" : ", ") + file.string();
    engine::Log::Info("Share: " + listing + " subject=\"" + share.subject + "\" text=\"" + share.text + "\"");
    shared_.push_back(share);
    const std::string where = WhereItIs(share);
    if (command_.empty()) {
        // No program to hand it to: the player takes the file from where it lies.
        finish(true, where.empty() ? std::string("Shared") : "Your picture is in\n" + where);
        return;
    }
    // A part that is exactly "{file}" becomes one argument per file, or none. With files a.png and
    // b.png and subject "Hi", the command send, {file}, --s={subject} gives send, a.png, b.png,
    // --s=Hi.
    std::vector<std::string> argv;
    for (const std::string& part : command_) {
        if (part == "{file}") {
            for (const auto& file : share.files) argv.push_back(file.string());
            continue;
        }
        argv.push_back(Fill(part, share));
    }
    // The program may end after this sheet is gone, so the exit callback captures the queue and
    // copies of the texts instead of `this`. The queue itself must still exist by then.
    engine::MainThreadQueue& queue = queue_;
    const std::string program = argv.empty() ? "" : argv.front();
    const std::string name = std::filesystem::path(program).filename().string();
    const std::string failed = where.empty() ? name + " could not take it"
                                             : name + " could not take it. Your picture is in\n" + where;
    const bool started = SpawnProcess(argv, [&queue, done, program, name, failed](int exit_code) {
        if (exit_code != 0)
            engine::Log::Error("Share: " + program + " ended with code " + std::to_string(exit_code));
        const ShareOutcome outcome{exit_code == 0, exit_code == 0 ? "Shared with " + name : failed};
        queue.Post([done, outcome] {
            if (done) done(outcome);
        });
    });
    // The exit callback reports how a started program ended; a program that did not start is
    // reported here.
    if (!started) finish(false, failed);
}

}  // namespace services
