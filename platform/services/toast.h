#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace services {

// A short message over the game, as a phone's toast.
class Toast {
  public:
    virtual ~Toast() = default;
    virtual void Show(std::string text, bool long_duration = false) = 0;
};

// The in-game toast: keeps the messages for the UI to draw until they expire (2 s, or 3.5 s
// when long) and writes each to the log.
class InGameToast final : public Toast {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit InGameToast(Clock clock = {});

    void Show(std::string text, bool long_duration = false) override;

    // Messages still on show, oldest first.
    std::vector<std::string> Visible() const;

  private:
    struct Message {
        std::string text;
        std::chrono::steady_clock::time_point until;
    };
    Clock clock_;
    mutable std::vector<Message> messages_;
};

}  // namespace services
