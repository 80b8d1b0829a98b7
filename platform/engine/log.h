#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

// What a line is, which decides where it shows beside the log file (which keeps every line):
// the terminal of a normal run shows notices and faults, `--verbose` shows everything.
enum class LogKind {
    Detail,      // info: what the game did
    Notice,      // info a player or operator needs: the start, where the data and the log live
    Fault,       // error: something failed that should not have
    Diagnostic,  // error-level line of an outcome the game expects (an ad with no fill, an ad
                 // not ready yet, a line its rules write as an error when things went well)
};

constexpr LogLevel LevelOf(LogKind kind) {
    return kind == LogKind::Fault || kind == LogKind::Diagnostic ? LogLevel::Error : LogLevel::Info;
}

struct LogLine {
    LogLevel level;
    std::string text;
    LogKind kind = LogKind::Detail;
};

// The game's debug log: two levels (info, error), each line of a kind; the default sink writes
// every line to stderr. Safe to call from any thread (downloads log from their worker).
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    using KindSink = std::function<void(LogKind, std::string_view)>;

    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Notice(std::string_view text);
    static void Diagnostic(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    static void Write(LogKind kind, std::string_view text);

    // Replaces the sink; an empty sink restores the stderr one. Returns the previous sink.
    static Sink SetSink(Sink sink);
    // The same for a sink that also hears each line's kind.
    static KindSink SetKindSink(KindSink sink);
};

// The run's log: every line, with its time and level, into a file that is rotated when it reaches
// `max_bytes` (the file, then .1 up to .`keep`, the oldest dropped), so a long run never fills the
// disk; and on the terminal the notices and faults, or every line when verbose.
class LogFile {
  public:
    struct Options {
        std::filesystem::path file;
        std::size_t max_bytes = 1 << 20;
        int keep = 3;
        bool verbose = false;
        std::FILE* terminal = stderr;
        // The time stamp of each line; empty: UTC now, to the second.
        std::function<std::string()> clock;
    };

    // Installs itself as the log's sink; the previous one comes back when it goes. A file that
    // cannot be opened leaves the terminal only, and says so there.
    explicit LogFile(Options options);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool FileOpen() const;
    const std::filesystem::path& File() const;
    // Whether the terminal of this run shows a line of `kind`.
    static bool OnTerminal(LogKind kind, bool verbose) {
        return verbose || kind == LogKind::Notice || kind == LogKind::Fault;
    }

  private:
    struct State;
    std::shared_ptr<State> state_;
    Log::KindSink previous_;
};

// Collects every line written while it lives; restores the previous sink when destroyed.
// Tests use it to assert on the exact log texts.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    bool ContainsError(std::string_view fragment) const;
    void Clear();

  private:
    Log::KindSink previous_;
    struct Shared;
    Shared* shared_;
};

}  // namespace engine
