/*
 * Sends each log line, tagged with its kind, through one process-wide sink, under one mutex that
 * also guards replacing the sink. Lines given only a level are mapped to a kind first. The log
 * file and the capture each install a sink when constructed and put the earlier one back when
 * destroyed, so overlapping ones must end in reverse order of creation. Because the sink runs with
 * the mutex held, it must not log or change the sink itself.
 */
#include "platform/engine/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

const char* Tag(LogLevel level) {
    return level == LogLevel::Error ? "[error]" : "[info]";
}

void WriteLine(std::FILE* to, LogLevel level, std::string_view text) {
    // The view need not end in a null character, so its length is passed as the precision.
    std::fprintf(to, "%s %.*s\n", Tag(level), static_cast<int>(text.size()), text.data());
}

void StderrSink(LogKind kind, std::string_view text) {
    WriteLine(stderr, LevelOf(kind), text);
}

Log::KindSink& CurrentSink() {
    static Log::KindSink sink = StderrSink;
    return sink;
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogKind::Detail, text);
}
void Log::Error(std::string_view text) {
    Write(LogKind::Fault, text);
}
void Log::Notice(std::string_view text) {
    Write(LogKind::Notice, text);
}
void Log::Diagnostic(std::string_view text) {
    Write(LogKind::Diagnostic, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    // A level says less than a kind: an error becomes a Fault, never a Diagnostic, and info
    // becomes a Detail, never a Notice.
    Write(level == LogLevel::Error ? LogKind::Fault : LogKind::Detail, text);
}

void Log::Write(LogKind kind, std::string_view text) {
    std::lock_guard lock(SinkMutex());
    CurrentSink()(kind, text);
}

Log::Sink Log::SetSink(Sink sink) {
    // An empty sink is passed on as an empty KindSink, not wrapped, so that SetKindSink sees it
    // and restores stderr.
    KindSink previous = SetKindSink(sink ? KindSink([sink = std::move(sink)](LogKind kind, std::string_view text) {
        sink(LevelOf(kind), text);
    })
                                         : KindSink());
    // The previous sink comes back behind a level-only wrapper, so a Notice sent through it
    // arrives as a Detail.
    return [previous = std::move(previous)](LogLevel level, std::string_view text) {
        previous(level == LogLevel::Error ? LogKind::Fault : LogKind::Detail, text);
    };
}

Log::KindSink Log::SetKindSink(KindSink sink) {
    // Write holds this mutex for the whole sink call, so once the swap returns no thread is still
    // inside the old sink. Both destructors below rely on that before releasing what their sink
    // uses.
    std::lock_guard lock(SinkMutex());
    KindSink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : KindSink(StderrSink);
    return previous;
}

// ---- the log file ----

struct LogFile::State {
    Options options;
    std::FILE* file = nullptr;
    std::size_t size = 0;

    std::filesystem::path Rotated(int n) const {
        // Appended piece by piece: GCC 12 at -O3 takes "." + a temporary for an overlapping copy.
        std::filesystem::path path = options.file;
        path += ".";
        path += std::to_string(n);
        return path;
    }
    bool Open() {
        file = std::fopen(options.file.c_str(), "a");
        if (!file) return false;
        std::error_code error;
        const auto existing = std::filesystem::file_size(options.file, error);
        // Appending continues an earlier run's file, so its bytes count towards the limit.
        size = error ? 0 : static_cast<std::size_t>(existing);
        return true;
    }
    void Rotate() {
        std::fclose(file);
        file = nullptr;
        std::error_code error;
        std::filesystem::remove(Rotated(options.keep), error);
        // Goes from the oldest down so no rename lands on a file still to be moved. With keep = 3:
        // .3 is removed, .2 becomes .3, .1 becomes .2, then the live file becomes .1. Errors are
        // ignored, since early rotations have gaps.
        for (int n = options.keep - 1; n >= 1; --n) std::filesystem::rename(Rotated(n), Rotated(n + 1), error);
        if (options.keep > 0) {
            std::filesystem::rename(options.file, Rotated(1), error);
        } else {
            std::filesystem::remove(options.file, error);
        }
        Open();
    }
    std::string Stamp() const {
        if (options.clock) return options.clock();
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm utc{};
        gmtime_r(&now, &utc);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
        return text;
    }
    void Write(LogKind kind, std::string_view text) {
        if (LogFile::OnTerminal(kind, options.verbose) && options.terminal) {
            WriteLine(options.terminal, LevelOf(kind), text);
            std::fflush(options.terminal);
        }
        if (!file) return;
        std::string line = Stamp() + " " + Tag(LevelOf(kind)) + " ";
        line.append(text);
        line += '\n';
        // With max_bytes 100 and size 90, a 10-byte line still fits and an 11-byte one rotates
        // first. An empty file never rotates, so a line longer than the limit is written whole.
        if (size > 0 && size + line.size() > options.max_bytes) Rotate();
        // Rotate may have failed to reopen the file, leaving it null.
        if (!file) return;
        std::fwrite(line.data(), 1, line.size(), file);
        // Each line reaches the file at once: a run that is killed keeps what it said.
        std::fflush(file);
        size += line.size();
    }
};

LogFile::LogFile(Options options) : state_(std::make_shared<State>()) {
    state_->options = std::move(options);
    std::error_code error;
    if (state_->options.file.has_parent_path()) std::filesystem::create_directories(state_->options.file.parent_path(), error);
    const bool opened = state_->Open();
    std::shared_ptr<State> state = state_;
    previous_ = Log::SetKindSink([state](LogKind kind, std::string_view text) { state->Write(kind, text); });
    // Logged after the sink is installed, so it passes through this state to its terminal.
    if (!opened) Log::Error("Log: cannot write " + state_->options.file.string() + "; the log goes to the terminal only");
}

LogFile::~LogFile() {
    Log::SetKindSink(std::move(previous_));
    // The sink held a share of the state; it is gone with the swap, so the file is ours to close.
    if (state_->file) std::fclose(state_->file);
    state_->file = nullptr;
}

bool LogFile::FileOpen() const {
    return state_->file != nullptr;
}

const std::filesystem::path& LogFile::File() const {
    return state_->options.file;
}

struct LogCapture::Shared {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : shared_(new Shared) {
    Shared* shared = shared_;
    previous_ = Log::SetKindSink([shared](LogKind kind, std::string_view text) {
        // Readers don't take the sink's mutex, so the lines need their own.
        std::lock_guard lock(shared->mutex);
        shared->lines.push_back({LevelOf(kind), std::string(text), kind});
    });
}

LogCapture::~LogCapture() {
    Log::SetKindSink(std::move(previous_));
    delete shared_;
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(shared_->mutex);
    // Returns a copy, letting callers walk it unlocked while other threads log.
    return shared_->lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> texts;
    for (const LogLine& line : Lines()) {
        if (line.level == level) texts.push_back(line.text);
    }
    return texts;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const LogLine& line : Lines()) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

bool LogCapture::ContainsError(std::string_view fragment) const {
    for (const LogLine& line : Lines()) {
        // Goes by level, so Diagnostic lines match as well as Faults.
        if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(shared_->mutex);
    shared_->lines.clear();
}

}  // namespace engine
