#pragma once

namespace services {

// Where an ad network places a banner or a medium rectangle on the screen.
enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

}  // namespace services
