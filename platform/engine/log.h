#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The game's debug log. Two levels only; the default sink writes to stderr.
// Safe to call from any thread (downloads log from their worker).
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Replaces the sink; an empty sink restores the stderr one. Returns the previous sink.
    static Sink SetSink(Sink sink);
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
    Log::Sink previous_;
    struct Shared;
    Shared* shared_;
};

}  // namespace engine
