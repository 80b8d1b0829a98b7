/*
 * Passes each log line to a single replaceable sink under one mutex, so that threads take turns.
 * LogCapture swaps in a sink that stores lines and puts the earlier one back when it ends.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& SinkMutex() {
    // Built on first use, so logging also works from the initialisers of other static objects.
    static std::mutex mutex;
    return mutex;
}

void StderrSink(LogLevel level, std::string_view text) {
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info]",
                 static_cast<int>(text.size()), text.data());
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = StderrSink;
    return sink;
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(SinkMutex());
    // The sink runs while the lock is held, so it must not log or call SetSink itself: the mutex
    // is not recursive.
    CurrentSink()(level, text);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : Sink(StderrSink);
    return previous;
}

struct LogCapture::Shared {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : shared_(new Shared) {
    Shared* shared = shared_;
    previous_ = Log::SetSink([shared](LogLevel level, std::string_view text) {
        std::lock_guard lock(shared->mutex);
        shared->lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // SetSink waits for a write in progress, so no sink call can still be using the shared lines
    // when they are deleted. Nested captures must end in reverse order.
    Log::SetSink(std::move(previous_));
    delete shared_;
}

std::vector<LogLine> LogCapture::Lines() const {
    // Returns a copy, so callers can loop over it without holding the lock.
    std::lock_guard lock(shared_->mutex);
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
        if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(shared_->mutex);
    shared_->lines.clear();
}

}  // namespace engine
