/*
 * Keeps a reusable cell's key, recipe and drawn picture in step, and passes taps on to `onClick`.
 * SetUp can run many times with new contents, while the tap listener is attached once and uses the
 * key the cell has when it is tapped.
 */
#include "emoji/ItemElement.h"

#include "emoji/ModeCalls.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

namespace Emoji {

void ItemElement::Start() {
    if (wired_) return;
    wired_ = true;
    // The listener looks the cell up through a handle at each tap and does nothing when that gives
    // null.
    engine::Handle<ItemElement> self(this);
    if (engine::Button* button = btnClickShowInfomationElement.Get()) {
        button->OnClick().AddListener([self] {
            if (ItemElement* item = self.Get()) item->ShowInfoOnClick();
        });
    }
}

void ItemElement::SetUp(const std::string& key, const engine::Sprite& spriteIcon, const Recipe& recipe) {
    key_ = key;
    _recipe = recipe;
    Owner().SetName(key);
    SetPicture(spriteIcon);
}

void ItemElement::SetPicture(const engine::Sprite& spriteIcon) {
    _sprite = spriteIcon;
    if (engine::Image* image = m_IconImage.Get()) {
        image->SetSprite(spriteIcon);
        image->Owner().SetActive(spriteIcon.IsValid());
    }
    if (engine::GameObject* waiting = placeholder.Get()) waiting->SetActive(!spriteIcon.IsValid());
}

void ItemElement::ShowInfoOnClick() {
    ModeCalls::TapFeedback();
    if (onClick) {
        // Called through a copy, so a handler that replaces `onClick` does not destroy the
        // function while it runs.
        const auto call = onClick;
        call(key_);
    }
    ShowBalloonRed(false);
}

void ItemElement::ShowBalloonRed(bool isShow) {
    if (engine::GameObject* balloon = BalloonRed.Get()) balloon->SetActive(isShow);
}

bool ItemElement::IsBalloonShown() const {
    const engine::GameObject* balloon = BalloonRed.Get();
    return balloon && balloon->ActiveSelf();
}

}  // namespace Emoji
