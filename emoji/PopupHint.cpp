/*
 * Counts down to the hint button, finds an unmade pair to propose, and shows it with its mixed
 * picture in the popup and then in the play screen's strip. The popup opens in an asking state;
 * accepting goes through an interstitial call whose callback runs the search, and a found pair
 * switches the popup to its answer state. The picture arrives later through a sequence, which
 * gives the popup and the game controller a sprite each. The popup and the strip each release
 * their own picture.
 */
#include "emoji/PopupHint.h"

#include <bitset>
#include <cmath>

#include "emoji/ElementHolder.h"
#include "emoji/GameController.h"
#include "emoji/ModeCalls.h"
#include "emoji/PictureFetch.h"
#include "emoji/PlayWidgets.h"
#include "emoji/PopupMotion.h"
#include "emoji/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace Emoji {

namespace {

// Every made pair, in both orders, for the search's look-ups.
std::bitset<kTypeEmojiCount * kTypeEmojiCount> MadePairs(const DataUser& dataUser) {
    // One bit per ordered pair, at row times kTypeEmojiCount plus column. A recipe of ids 2 and 5
    // sets bit 2 * kTypeEmojiCount + 5 and bit 5 * kTypeEmojiCount + 2, so the search may ask in
    // either order.
    std::bitset<kTypeEmojiCount * kTypeEmojiCount> made;
    for (const auto& [key, record] : dataUser.AllElementMerge) {
        if (!record) continue;
        const auto a = static_cast<std::size_t>(record->recipes.id1);
        const auto b = static_cast<std::size_t>(record->recipes.id2);
        // Ids outside the table are skipped. A second id equal to kTypeEmojiCount would land on
        // the first bit of the next row and mark a wrong pair, and an index past the end makes
        // bitset::set throw.
        if (a >= kTypeEmojiCount || b >= kTypeEmojiCount) continue;
        made.set(a * kTypeEmojiCount + b);
        made.set(b * kTypeEmojiCount + a);
    }
    return made;
}

const std::string& PictureOf(TypeEmoji emoji) {
    // Static because the function returns a reference, which must stay valid when there is no
    // controller or slot to take the text from.
    static const std::string none;
    GameController* controller = GameController::Instance;
    if (!controller) return none;
    const auto found = controller->DictElementHolder.find(emoji);
    const ElementHolder* slot = found == controller->DictElementHolder.end() ? nullptr : found->second.Get();
    return slot ? slot->SpriteIcon : none;
}

}  // namespace

void ButtonCooldown::OnEnable() {
    if (engine::GameObject* ready = BtnHint.Get()) ready->SetActive(false);
    if (engine::Text* text = textCooldown.Get()) text->Owner().SetActive(true);
    // Each enabling starts a full countdown again, whatever was left of the last one.
    isCooldown = true;
    cooldownTimer = cooldownTime;
}

void ButtonCooldown::DisableCoolDown() {
    Owner().SetActive(false);
    isCooldown = false;
    if (actionAutofill) {
        // Runs a copy, so the callback may replace or clear actionAutofill without destroying the
        // function while it executes.
        const auto call = actionAutofill;
        call(false);
    }
}

void ButtonCooldown::Update() {
    if (!isCooldown) return;
    // Asked every frame, so a countdown that is already running also ends as soon as ads are
    // switched off.
    if (!ModeCalls::IsShowAds()) {
        DisableCoolDown();
        return;
    }
    cooldownTimer -= GetWorld().GetTime().DeltaTime();
    if (cooldownTimer < 0) {
        DisableCoolDown();
        return;
    }
    if (ModeCalls::IsReadyInterstitial()) DisableCoolDown();
    // Whole seconds, halves to the even neighbour (7.5 and 8.5 both show 8).
    if (engine::Text* text = textCooldown.Get()) {
        text->SetText(std::to_string(static_cast<long>(std::nearbyint(cooldownTimer))));
    }
    if (engine::GameObject* ring = imageCooldown.Get()) {
        // The ring makes five full turns over one countdown. With cooldownTime 8 the angle is 1800
        // degrees at 8 seconds, 900 at 4 and 0 at the end.
        ring->Transform().SetLocalRotationZ(cooldownTimer * 5 / cooldownTime * 360);
    }
}

void HintShowGamePlay::Show(const std::string& spriteElement1, const std::string& spriteElement2,
                            engine::Sprite spriteElementNew) {
    if (engine::Text* first = iconElement1.Get()) first->SetText(spriteElement1);
    if (engine::Text* second = iconElement2.Get()) second->SetText(spriteElement2);
    // The strip holds one picture at a time, so the earlier one is released before the new sprite
    // replaces the only reference to it.
    ReleaseSprite(picture_);
    picture_ = std::move(spriteElementNew);
    if (engine::Image* image = iconElementNew.Get()) image->SetSprite(picture_);
}

void HintShowGamePlay::OnDestroy() {
    // The image lets go of the sprite first, so it never points at a released texture.
    if (engine::Image* image = iconElementNew.Get()) image->SetSprite({});
    ReleaseSprite(picture_);
}

void PopupHint::Awake() {
    // A second Awake would add the listeners again, and one tap would then act twice.
    if (wired_) return;
    wired_ = true;
    engine::Handle<PopupHint> self(this);
    if (engine::Button* show = btnShowHint.Get()) {
        show->OnClick().AddListener([self] {
            if (PopupHint* popup = self.Get()) popup->BtnShowHint();
        });
    }
    if (engine::Button* close = btnX.Get()) {
        close->OnClick().AddListener([self] {
            PopupHint* popup = self.Get();
            if (!popup) return;
            ModeCalls::PacedInterstitial();
            ModeCalls::LogEvent("Click_X_Need A Hint?");
            ModeCalls::TapFeedback();
            if (GameController* controller = GameController::Instance) {
                // Closing with X also tells the controller to drop the hint. The okay button makes
                // no such call, which is why the hinted pair outlasts the popup there.
                controller->ShowHintInGamePlay(false, {}, {}, {});
            }
            PopupMotion::Close(popup->Owner(), popup->card.Get());
        });
    }
    if (engine::Button* okay = btnOkay.Get()) {
        okay->OnClick().AddListener([self] {
            PopupHint* popup = self.Get();
            if (!popup) return;
            ModeCalls::TapFeedback();
            PopupMotion::Close(popup->Owner(), popup->card.Get());
        });
    }
}

void PopupHint::OnEnable() {
    if (CheckUserInteraction* idle = CheckUserInteraction::Instance) idle->HideUI();
    ModeCalls::PlaySound(SoundType::Hint_suggest);
    if (engine::Text* text = txtHint.Get()) text->SetText(stringNeedHint);
    // From here on the asking state is rebuilt in full, undoing what ActiionButtonHint and Show
    // changed in the last showing, including the hidden X button.
    proposed_ = {};
    for (engine::GameObject* shown : {btnShowHint.Get() ? &btnShowHint.Get()->Owner() : nullptr,
                                      btnX.Get() ? &btnX.Get()->Owner() : nullptr, IconAsk.Get(), IconAsk1.Get(),
                                      IconAsk2.Get()}) {
        if (shown) shown->SetActive(true);
    }
    for (engine::GameObject* hidden : {btnOkay.Get() ? &btnOkay.Get()->Owner() : nullptr, ShowIcon.Get(),
                                       ShowIcon1.Get(), ShowIcon2.Get(), _imageLoading.Get()}) {
        if (hidden) hidden->SetActive(false);
    }
    ModeCalls::ShowMRec();
}

void PopupHint::OnDisable() {
    ModeCalls::HideMRec();
    ModeCalls::ShowBanner();
}

void PopupHint::OnDestroy() {
    ReleasePicture();
}

void PopupHint::ReleasePicture() {
    if (engine::Image* image = IconElementMerge.Get()) image->SetSprite({});
    ReleaseSprite(picture_);
}

void PopupHint::BtnShowHint() {
    ModeCalls::TapFeedback();
    engine::Handle<PopupHint> self(this);
    // The search waits for the interstitial's callback, by which time the popup may be gone, hence
    // the handle instead of a plain pointer.
    ModeCalls::ShowInterstitial(
        [self] {
            PopupHint* popup = self.Get();
            if (!popup) return;
            PopupMotion::Open(popup->Owner(), popup->card.Get());
            popup->ActiionButtonHint();
        },
        true);
    ModeCalls::LogEvent("Click_Yes,Please_Need A hint?");
}

void PopupHint::ActiionButtonHint() {
    if (engine::Button* close = btnX.Get()) close->Owner().SetActive(false);
    GameController* controller = GameController::Instance;
    const PrefabDatas* datas = PrefabDatas::I();
    if (!controller || !datas) return;
    std::vector<TypeEmoji> slots;
    slots.reserve(controller->ListElementHolder.size());
    for (const auto& holder : controller->ListElementHolder) {
        if (const ElementHolder* slot = holder.Get()) slots.push_back(slot->TypeEmoji);
    }
    // Built once per search, so each look-up is a bit test instead of a walk over the records. The
    // lambda below refers to this local, so it must not be kept beyond this call.
    const auto made = MadePairs(datas->dataUser);
    const auto hint = search.Next(
        slots,
        [&made](TypeEmoji a, TypeEmoji b) {
            return made.test(static_cast<std::size_t>(a) * kTypeEmojiCount + static_cast<std::size_t>(b));
        },
        [controller](TypeEmoji a, TypeEmoji b) { return controller->HasPicture(a, b); },
        [controller](TypeEmoji a, TypeEmoji b, std::string& url) { return controller->CanLoadEmojiTexture(a, b, url); });
    if (!hint) return;
    proposed_ = hint->pair;
    Show(PictureOf(hint->pair.id1), PictureOf(hint->pair.id2), hint->url);
}

void PopupHint::Show(const std::string& Emoji1, const std::string& Emoji2, const std::string& url) {
    for (engine::GameObject* ask : {IconAsk.Get(), IconAsk1.Get(), IconAsk2.Get()}) {
        if (ask) ask->SetActive(false);
    }
    for (engine::GameObject* shown : {ShowIcon.Get(), ShowIcon1.Get(), ShowIcon2.Get()}) {
        if (shown) shown->SetActive(true);
    }
    ModeCalls::PlaySound(SoundType::Hint_showed);
    if (engine::Text* first = iconsElement.Get()) first->SetText(Emoji1);
    if (engine::Text* second = iconsElement1.Get()) second->SetText(Emoji2);
    if (engine::Text* text = txtHint.Get()) text->SetText(stringHint);
    if (engine::Button* show = btnShowHint.Get()) show->Owner().SetActive(false);
    if (engine::Button* okay = btnOkay.Get()) okay->Owner().SetActive(true);
    // Tied to the popup's destruction, not to its closing, so a player who taps okay early can
    // still get the picture in the strip.
    engine::StartSequence(this, LoadEmoji(url, Emoji1, Emoji2), engine::SequenceLife::UntilDestroyed);
}

bool PopupHint::IsLoading() const {
    // Reads the loading indicator as the state itself, so without that object assigned the answer
    // is false even during a fetch.
    const engine::GameObject* loading = _imageLoading.Get();
    return loading && loading->ActiveSelf();
}

// The strings are taken by value because the coroutine outlives its caller's arguments; references
// could dangle after the first suspension.
engine::Sequence PopupHint::LoadEmoji(std::string url, std::string Emoji1, std::string Emoji2) {
    if (engine::GameObject* loading = _imageLoading.Get()) loading->SetActive(true);
    // The same bound as a merge's picture; the wait holds a plain pointer, the frame keeps it alive.
    const auto wait = std::make_unique<PictureWait>(url);
    const PictureWait* waiting = wait.get();
    co_await engine::WaitUntil([waiting] { return waiting->Over(); });
    // Points into the wait object, which the coroutine frame owns until the sequence ends.
    const FetchedPicture* result = &wait->Result();
    if (engine::GameObject* loading = _imageLoading.Get()) loading->SetActive(false);
    // A failed fetch leaves the two emojis on show without their mixed picture, and the strip is
    // not asked to appear.
    if (!result->ok) co_return;
    ReleasePicture();
    picture_ = MakeSprite(*result->image);
    if (engine::Image* image = IconElementMerge.Get()) image->SetSprite(picture_);
    if (GameController* controller = GameController::Instance) {
        // Makes a second sprite from the same image because the strip releases its own texture.
        // Sharing picture_ would let one owner release what the other still shows.
        controller->ShowHintInGamePlay(true, Emoji1, Emoji2, MakeSprite(*result->image));
    }
}

}  // namespace Emoji
