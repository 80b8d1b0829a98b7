#pragma once

#include <functional>
#include <vector>

// A parameterless notification held by a class (OnInitDone, OnFetchDone). Subscribers keep the
// token they got and give it back when they are disabled. Raising is safe while handlers
// subscribe or unsubscribe: a handler removed during a raise is not called after its removal,
// one added during a raise waits for the next.
class StaticEvent {
public:
    using Handler = std::function<void()>;

    int Add(Handler handler) {
        const int token = next_token_++;
        handlers_.push_back({token, std::move(handler)});
        return token;
    }

    void Remove(int token) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->token == token) {
                handlers_.erase(it);
                return;
            }
        }
    }

    bool HasSubscribers() const { return !handlers_.empty(); }
    std::size_t Count() const { return handlers_.size(); }

    void Raise() {
        std::vector<int> tokens;
        tokens.reserve(handlers_.size());
        for (const auto& entry : handlers_) tokens.push_back(entry.token);
        for (int token : tokens) {
            for (const auto& entry : handlers_) {
                if (entry.token != token) continue;
                Handler handler = entry.handler;  // the entry may go away while it runs
                handler();
                break;
            }
        }
    }

    void Clear() { handlers_.clear(); }

private:
    struct Entry {
        int token;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int next_token_ = 1;
};
