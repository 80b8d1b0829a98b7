#pragma once

#include <cstdint>

#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/viewport.h"

namespace engine {

// Decides which frames a window draws. The world steps every frame, but a frame whose draw list
// and viewport are those of the picture on screen would draw that same picture again: on a still
// screen that is nearly all the process's time (the rasteriser, not the game), and a phone's
// battery. So a frame is drawn when what it shows differs (anything that moves, fades, arrives or
// answers a touch changes the list) or when the window lost its picture (exposed, resized, shown
// again), and skipped otherwise.
class RedrawGate {
  public:
    // The list to build this frame into.
    DrawList& Next() { return next_; }

    // True when the frame built into Next() must be drawn; the caller then draws Shown().
    // Either way Shown() is the latest frame afterwards.
    bool Offer(const Viewport& viewport);

    // The window's picture is gone or stale: the next offer draws whatever it holds.
    void Invalidate() { stale_ = true; }

    // The latest frame's list.
    const DrawList& Shown() const { return shown_; }

    // Frames offered, and how many of them were let through to be drawn.
    std::uint64_t Offered() const { return offered_; }
    std::uint64_t Drawn() const { return drawn_; }

  private:
    DrawList next_;
    DrawList shown_;
    Viewport viewport_;
    bool stale_ = true;
    std::uint64_t offered_ = 0;
    std::uint64_t drawn_ = 0;
};

}  // namespace engine
