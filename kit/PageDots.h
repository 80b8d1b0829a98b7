#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {
class Image;
}

namespace kit {

// A row of page dots centred in its rect: 24 units each, 18 apart; the selected one in the
// accent colour at 1.4x. The dots are children named "Dot0", "Dot1", ...
class PageDots final : public engine::Behaviour<PageDots> {
  public:
    void SetColors(engine::Color normal, engine::Color selected);
    // Rebuilds the row; the selection stays where it was when it still exists, else the last.
    void SetCount(int count);
    int Count() const { return static_cast<int>(dots_.size()); }
    // Out-of-range pages are clamped; with no dots nothing is selected (-1).
    void SetSelected(int index);
    int Selected() const { return selected_; }

  private:
    void Show();

    std::vector<engine::Handle<engine::Image>> dots_;
    engine::Color normal_ = engine::Color::White();
    engine::Color selected_color_ = engine::Color::White();
    int selected_ = -1;
};

}  // namespace kit
