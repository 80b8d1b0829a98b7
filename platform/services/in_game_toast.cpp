/*
 * Keeps timed messages for the game to draw. Showing one logs it and stamps its end time; expired
 * ones are removed only when the visible list is read.
 */
#include "platform/services/toast.h"

#include "platform/engine/log.h"

#include <algorithm>

namespace services {

InGameToast::InGameToast(Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })) {}

void InGameToast::Show(std::string text, bool long_duration) {
    engine::Log::Info("Toast: " + text);
    const auto duration = long_duration ? std::chrono::milliseconds(3500) : std::chrono::milliseconds(2000);
    messages_.push_back({std::move(text), clock_() + duration});
}

std::vector<std::string> InGameToast::Visible() const {
    const auto now = clock_();
    // The end is exclusive: a short message shown at 0 ms is listed at 1999 ms and gone at 2000
    // ms.
    std::erase_if(messages_, [now](const Message& message) { return message.until <= now; });
    std::vector<std::string> texts;
    for (const Message& message : messages_) texts.push_back(message.text);
    return texts;
}

}  // namespace services
