/*
 * Runs the offer of an extra menu page and the cover that lies over a page while it is locked.
 * Show turns the finished level into a page number and picks that page's picture, landing mark and
 * burst; the two buttons then lead to the same icon flight, which differs in whether the page
 * joins unlocked. Show must come before a button is pressed, since the flight uses the fields it
 * sets. The cover is a separate way to unlock: after a rewarded ad it hides its lock and stores
 * the page in PrefabDatas.
 */
#include "emoji/PopupNewCatergory.h"

#include <string>

#include "emoji/GameController.h"
#include "emoji/ModeCalls.h"
#include "emoji/PopupMotion.h"
#include "emoji/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_pool.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/particle_burst.h"
#include "platform/engine/ui/text.h"
#include "kit/Accessibility.h"

namespace Emoji {

namespace {

// Levels 3, 6, 9 and 12 offer pages 4 to 7.
int OfferSlot(int level) {
    // A level other than 3, 6 or 9 falls into the last slot, so the result stays within 0 to 3.
    switch (level) {
        case 3: return 0;
        case 6: return 1;
        case 9: return 2;
        default: return 3;
    }
}

// Gives null for an index outside the list as well as for a handle that holds nothing, so a short
// or empty scene list needs no check beyond the caller's null test.
template <class T>
T* At(const std::vector<engine::Handle<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].Get() : nullptr;
}

}  // namespace

void PopupNewCatergory::Awake() {
    _gameController = GameController::Instance;
    // Listeners are added once; a second pass would make one tap run the handler twice.
    if (wired_) return;
    wired_ = true;
    // The listeners hold a handle, not this, and look the popup up at the tap, so a tap after its
    // destruction does nothing.
    engine::Handle<PopupNewCatergory> self(this);
    if (engine::Button* close = btnX.Get()) {
        close->OnClick().AddListener([self] {
            if (PopupNewCatergory* popup = self.Get()) popup->OnClickBtnX();
        });
    }
    if (engine::Button* okay = btnOkay.Get()) {
        okay->OnClick().AddListener([self] {
            if (PopupNewCatergory* popup = self.Get()) popup->OnClickBtnOkay();
        });
    }
}

void PopupNewCatergory::OnEnable() {
    // Dividing by 1000.0 keeps the fraction: 900 ms becomes 0.9 s, where an integer division would
    // give 0. Unscaled time lets the delay run even while the game's time is stopped.
    mrec_ = engine::Scheduler::Of(GetWorld()).Invoke(this, kMrecDelayMs / 1000.0, [] { ModeCalls::ShowMRec(); },
                                                      engine::TimeMode::Unscaled);
}

void PopupNewCatergory::OnDisable() {
    // The delayed call is stopped before the hiding; a popup closed within 0.9 s would otherwise
    // bring the MREC up after it had gone.
    mrec_.Stop();
    ModeCalls::HideMRec();
    ModeCalls::ShowBanner();
}

void PopupNewCatergory::Show(int newLevel) {
    level = newLevel;
    PopupMotion::Open(Owner(), card.Get());
    const int i = OfferSlot(level);
    // Pages are numbered from 4 here: level 6 gives slot 1 and so page 5, level 12 gives slot 3
    // and page 7.
    index = i + 4;
    fxSpaw = At(fxSpaws, i);
    // The entries of _sprites are strings shown as text. With no entry for the slot the text stays
    // as it was.
    if (engine::Text* picture = imageCatergory.Get(); picture && i < static_cast<int>(_sprites.size())) {
        picture->SetText(_sprites[static_cast<std::size_t>(i)]);
    }
    targetIconCatergoryMove = At(listIconCatergory, i);
    if (GameController* controller = _gameController.Get()) controller->SetShowBtn(true);
}

void PopupNewCatergory::OnClickBtnX() {
    ModeCalls::LogEvent("click_X_new_category_" + std::to_string(level));
    ModeCalls::PacedInterstitial();
    PopupMotion::Close(Owner(), card.Get());
    AnimIconCatergoryFly(false);
}

void PopupNewCatergory::OnClickBtnOkay() {
    ModeCalls::LogEvent("click_Okay_new_category_" + std::to_string(level));
    engine::Handle<PopupNewCatergory> self(this);
    // The popup stays open until the reward callback closes it. The callback may come much later,
    // so it finds the popup again through the handle and does nothing if it was destroyed.
    ModeCalls::ShowRewarded([self] {
        PopupNewCatergory* popup = self.Get();
        if (!popup) return;
        PopupMotion::Close(popup->Owner(), popup->card.Get());
        popup->AnimIconCatergoryFly(true);
    });
}

void PopupNewCatergory::AnimIconCatergoryFly(bool isUnlocked) {
    GameController* controller = _gameController.Get();
    // The buttons switched off here come back on in land, so every path below has to end in land.
    if (controller) controller->SetShowBtn(false);
    engine::GameObject* target = targetIconCatergoryMove.Get();
    const engine::GameObject* iconTemplate = iconCatergory.Get();
    const int page = index;
    const engine::Handle<engine::ParticleBurst> effect = fxSpaw;
    // The landing works from copies of the page, the flag and the burst, so it does not depend on
    // the popup's fields a second later. The controller is looked up afresh for the same reason.
    const auto land = [page, isUnlocked, effect](engine::GameObject* icon) {
        if (GameController* game = GameController::Instance) {
            game->SpawnNewCatergory(isUnlocked, page);
            game->SetShowBtn(true);
        }
        if (engine::ParticleBurst* burst = effect.Get()) {
            burst->Owner().SetActive(true);
            burst->Play();
        }
        if (icon) engine::Despawn(icon);
    };
    // Without a mark, its parent or an icon template there is nothing to fly, but the page must
    // still join the menu, so the landing runs at once with no icon to remove.
    if (!target || !target->Parent() || !iconTemplate) {
        land(nullptr);
        return;
    }
    // The icon starts where the popup's picture was and flies to the page's toggle, drawn over the
    // menu and under any popup: its place follows the toggle outside the row's clipping.
    engine::GameObject* icon = engine::Spawn(*iconTemplate, target->Parent());
    // The start position and glyph are set before the icon is shown and the move begins, so it
    // does not appear first at the template's place.
    if (engine::Text* picture = imageCatergory.Get()) {
        icon->Transform().SetPosition(picture->Transform().Position());
        if (engine::Text* glyph = icon->GetComponentInChildren<engine::Text>()) glyph->SetText(picture->GetText());
    }
    icon->SetActive(true);
    kit::MoveOrFade(*icon, {0, 0, 0}, kFlySeconds, icon->GetComponentInChildren<engine::Text>())
        .OnComplete([land, icon] { land(icon); });
}

void UINewCatergory::Init(bool isUnlocked, int index) {
    _index = index;
    if (engine::GameObject* cover = _uiLock.Get()) cover->SetActive(!isUnlocked);
    // The reverse of the offer's numbering: page 4 reads "Level 3" and page 7 reads "Level 12",
    // since (7 - 3) * 3 = 12.
    if (engine::Text* text = _txtLevel.Get()) text->SetText("Level " + std::to_string((index - 3) * 3));
}

void UINewCatergory::Start() {
    if (wired_) return;
    wired_ = true;
    engine::Handle<UINewCatergory> self(this);
    if (engine::Button* button = _unlockButton.Get()) {
        button->OnClick().AddListener([self] {
            if (UINewCatergory* cover = self.Get()) cover->UnlockOnClick();
        });
    }
}

void UINewCatergory::UnlockOnClick() {
    ModeCalls::TapFeedback();
    engine::Handle<UINewCatergory> self(this);
    // The lock and the stored pages change in the reward callback, not at the tap. If the cover
    // has been destroyed by then, neither is touched.
    ModeCalls::ShowRewarded([self] {
        UINewCatergory* cover = self.Get();
        if (!cover) return;
        if (engine::GameObject* lock = cover->_uiLock.Get()) lock->SetActive(false);
        if (PrefabDatas* datas = PrefabDatas::I()) {
            // The page is added before the save, which copies the list as it stands at that
            // moment.
            datas->AddDataUnlock(cover->_index);
            datas->SaveDataUnlock();
        }
    });
}

}  // namespace Emoji
