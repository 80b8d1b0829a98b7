#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/scheduler.h"

namespace engine {
class Button;
class GameObject;
class ParticleBurst;
class Text;
}  // namespace engine

namespace Emoji {

class GameController;

// The new-category offer after levels 3, 6, 9 and 12: watch an ad to get the page unlocked, or
// close to get it locked (its cover can unlock it later). Either way the category's icon flies to
// its page toggle and the page joins the menu.
class PopupNewCatergory final : public engine::Behaviour<PopupNewCatergory> {
  public:
    // Scene settings.
    engine::Handle<engine::GameObject> card;
    engine::Handle<engine::Text> imageCatergory;
    std::vector<std::string> _sprites;
    // Where each extra page's icon lands: a mark at the origin of a place kept over the page's
    // toggle above the menu (the flying icon is put under that place, never under the toggle,
    // which stays hidden until the icon has landed).
    std::vector<engine::Handle<engine::GameObject>> listIconCatergory;
    std::vector<engine::Handle<engine::ParticleBurst>> fxSpaws;
    engine::Handle<engine::Button> btnX;
    engine::Handle<engine::Button> btnOkay;
    engine::Handle<engine::GameObject> iconCatergory;

    engine::Handle<engine::GameObject> targetIconCatergoryMove;
    engine::Handle<engine::ParticleBurst> fxSpaw;
    int level = 0;
    int index = 4;
    engine::Handle<GameController> _gameController;

    void Show(int level);
    void OnClickBtnX();
    void OnClickBtnOkay();
    void AnimIconCatergoryFly(bool isUnlocked);

    static constexpr double kFlySeconds = 1;
    static constexpr int kMrecDelayMs = 900;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool wired_ = false;
    engine::JobHandle mrec_;
};

// The cover over a locked extra page: it catches every touch on the page (no piece of a locked
// page can be used) and offers the unlock for a rewarded ad.
class UINewCatergory final : public engine::Behaviour<UINewCatergory> {
  public:
    // Scene settings.
    engine::Handle<engine::GameObject> _uiLock;
    engine::Handle<engine::Button> _unlockButton;
    engine::Handle<engine::Text> _txtLevel;
    int _index = 4;

    void Init(bool isUnlocked, int index);
    void UnlockOnClick();

  protected:
    void Start() override;

  private:
    bool wired_ = false;
};

}  // namespace Emoji
