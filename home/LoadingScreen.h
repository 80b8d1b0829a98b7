#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

// The first thing a player sees: the bar fills (longer when an app-open ad may follow), the
// app-open ad is asked for, and then the home screen opens, or, for a player who has finished no
// tutorial yet, the Emoji mode with its tutorial. Coming back from a mode it steps aside at once.
class LoadingScreen : public engine::Behaviour<LoadingScreen> {
  public:
    // Scene settings.
    engine::Handle<engine::GameObject> _content;
    engine::Handle<engine::Image> _loadingFillImage;
    engine::Handle<engine::GameObject> _homeScreen;
    // Builds the home screen (hidden) when this screen starts, if the scene did not: it is first
    // shown seconds later, or on leaving a mode, and the sprites it draws in code were most of the
    // home scene's build, so it stays off the way to the first frame.
    std::function<engine::GameObject*()> _buildHomeScreen;

    // Bar time when an app-open ad may be shown (it needs the time to load), and otherwise.
    static constexpr double kLongLoadSeconds = 6;
    static constexpr double kShortLoadSeconds = 1;
    // From the app-open request to the home screen, and to the banner.
    static constexpr double kHomeAfterRequestSeconds = 3;
    static constexpr double kBannerAfterRequestSeconds = 5;

  protected:
    void Start() override;

  private:
    engine::Sequence Loading();
};
