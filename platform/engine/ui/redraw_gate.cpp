#include "platform/engine/ui/redraw_gate.h"

#include <utility>

namespace engine {

bool RedrawGate::Offer(const Viewport& viewport) {
    ++offered_;
    const bool same_view = viewport.output_size == viewport_.output_size &&
                           viewport.game_rect == viewport_.game_rect &&
                           viewport.canvas_size == viewport_.canvas_size;
    if (!stale_ && same_view && next_ == shown_) return false;
    // Swapped, not copied: the next frame builds into the older list's storage.
    std::swap(next_, shown_);
    viewport_ = viewport;
    stale_ = false;
    ++drawn_;
    return true;
}

}  // namespace engine
