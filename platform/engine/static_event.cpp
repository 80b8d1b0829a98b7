/*
 * Keeps listeners in the order they were added, each under its own token, and calls them in that
 * order. Removal erases a single entry. Raising walks a snapshot of tokens and looks each one up
 * again before its call.
 */
#include "platform/engine/static_event.h"

#include <algorithm>

namespace engine {

StaticEvent::Token StaticEvent::Insert(Handler handler, Identity identity, ObjectId life) {
    // Numbering starts at 1, so 0 tells the caller that nothing was added.
    if (!handler) return 0;
    const Token token = next_token_++;
    entries_.push_back({token, std::move(handler), identity, life});
    return token;
}

void StaticEvent::Remove(Token token) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [token](const Entry& entry) { return entry.token == token; });
    if (it != entries_.end()) entries_.erase(it);
}

void StaticEvent::RemoveIdentity(const Identity& identity) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->identity == identity) {
            // A reverse iterator's base() lies one element past it; stepping on by one first makes
            // base() point at the matched entry itself.
            entries_.erase(std::next(it).base());
            return;
        }
    }
}

void StaticEvent::Raise() {
    // Tokens first: the list may change under every call.
    std::vector<Token> tokens;
    tokens.reserve(entries_.size());
    for (const Entry& entry : entries_) tokens.push_back(entry.token);
    for (Token token : tokens) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [token](const Entry& entry) { return entry.token == token; });
        if (it == entries_.end()) continue;
        if (!it->life.IsNull() && detail::ResolveObject(it->life) == nullptr) {
            entries_.erase(it);
            continue;
        }
        Handler handler = it->handler;  // the entry may go away while it runs
        handler();
    }
}

}  // namespace engine
