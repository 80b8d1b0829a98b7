#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "emoji/TypeEmoji.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace Emoji {

class GameController;

// Fetches, in the background, the pictures of the pairs the player could make next, so that their
// merges find them in the picture cache and show them at once:
//  - a lifted piece dropped on any piece on the workspace,
//  - two pieces on the workspace dropped on each other,
//  - a piece on the workspace with a base emoji of the menu page shown (an unlocked page).
// Only listed pairs not made, not being merged and not cached yet; the pieces placed last first.
//
// Polite by construction: one download at a time, one started per kSecondsBetween, at most
// kMostPlanned for one state of the workspace, none while a merge the player made runs (its
// download goes first), and none unless the connectivity check reports a local network (never
// on a metered one, nor without a check). When the pieces change, what was planned and not
// started is dropped; a download already on its way is finished and kept.
class PicturePrefetch final : public engine::Behaviour<PicturePrefetch> {
  public:
    static constexpr std::size_t kMostPlanned = 16;
    static constexpr double kSecondsBetween = 0.25;  // real seconds

    // Scene setting.
    engine::Handle<GameController> game;

    // Downloads started since the scene began.
    int Started() const { return started_; }
    // Planned for the present pieces and not started yet.
    std::size_t Waiting() const { return queue_.size(); }

  protected:
    void Update() override;

  private:
    struct Piece {
        TypeEmoji emoji = TypeEmoji::none;
        bool lifted = false;
        bool operator==(const Piece&) const = default;
    };
    struct Planned {
        TypeEmoji target = TypeEmoji::none;
        TypeEmoji dragged = TypeEmoji::none;
        std::string url;
    };
    static std::vector<Piece> PiecesInPlay(const GameController& controller);
    static std::vector<TypeEmoji> MenuPageEmojis(const GameController& controller);
    static std::deque<Planned> Plan(const GameController& controller, const std::vector<Piece>& pieces,
                                    const std::vector<TypeEmoji>& menu);
    // Still worth fetching: not made, not being merged, not in the cache.
    static bool StillWanted(const GameController& controller, const Planned& planned);

    std::vector<Piece> pieces_;
    std::vector<TypeEmoji> menu_;
    std::deque<Planned> queue_;
    // Shared with the download's completion, which may come after this component is gone.
    std::shared_ptr<bool> downloading_ = std::make_shared<bool>(false);
    double nextStartAt_ = 0;
    int started_ = 0;
};

}  // namespace Emoji
