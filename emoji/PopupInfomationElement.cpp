/*
 * Shows one made emoji with its two base emojis and lets the player save or share it. SetUp reads
 * the stored PNG, keeps both its bytes and the decoded image, and opens the popup; saving uses the
 * decoded image, sharing the bytes. Closing drops all of this, so SetUp has to run before each
 * showing. Gallery and share callbacks hold no pointer to the popup, because their answers may
 * come after it has closed.
 */
#include "emoji/PopupInfomationElement.h"

#include <chrono>
#include <span>

#include "emoji/GameController.h"
#include "emoji/ModeCalls.h"
#include "emoji/PictureFetch.h"
#include "emoji/PopupMotion.h"
#include "emoji/PopupSetting.h"
#include "emoji/PrefabDatas.h"
#include "kit/PopupPanel.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/object_pool.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/services/device_services.h"
#include "platform/services/photo_gallery.h"
#include "platform/services/png_codec.h"
#include "platform/services/share_sheet.h"
#include "platform/services/temporary_cache.h"
#include "kit/LookKit.h"

namespace Emoji {

void PopupInfomationElement::Awake() {
    if (wired_) return;
    wired_ = true;
    engine::Handle<PopupInfomationElement> self(this);
    // Ties a button to a member function through a handle, so a click that comes after the popup
    // is gone does nothing. A button left unassigned in the scene is skipped.
    const auto bind = [self](engine::Button* button, void (PopupInfomationElement::*handler)()) {
        if (!button) return;
        button->OnClick().AddListener([self, handler] {
            if (PopupInfomationElement* popup = self.Get()) (popup->*handler)();
        });
    };
    bind(btnBack.Get(), &PopupInfomationElement::OnClickBack);
    bind(btnShare.Get(), &PopupInfomationElement::StartShare);
    bind(btnSave.Get(), &PopupInfomationElement::SaveImage);
    bind(btnSetting.Get(), &PopupInfomationElement::SettingOnClick);
}

void PopupInfomationElement::OnEnable() {
    // The card is laid out for the medium rectangle it brings (after the tutorial) before it opens.
    if (auto* panel = GetComponent<kit::PopupPanel>()) panel->SetExpectsAd(ModeCalls::IsDoneTut());
    if (ModeCalls::IsDoneTut()) ModeCalls::ShowMRec();
}

void PopupInfomationElement::OnDisable() {
    if (ModeCalls::IsDoneTut()) ModeCalls::HideMRec();
    ModeCalls::ShowBanner();
    // The picture was read for this showing only: a closed popup holds none of it.
    ReleasePicture();
    decoded_.reset();
    bytes.clear();
    // Clearing alone keeps the vector's capacity, so this asks for the memory of the PNG to be
    // given back too.
    bytes.shrink_to_fit();
}

void PopupInfomationElement::OnDestroy() {
    ReleasePicture();
}

void PopupInfomationElement::ReleasePicture() {
    // The image is emptied before the release, so it does not go on drawing a texture that no
    // longer exists.
    if (engine::Image* image = imageIcon.Get()) image->SetSprite({});
    ReleaseSprite(picture_);
}

void PopupInfomationElement::SetUp(const std::string& key, std::shared_ptr<const EmojiMergeData> record,
                                   const Recipe& recipe) {
    ModeCalls::PlaySound(SoundType::Normal_popup);
    key_ = key;
    // The last emoji's data goes before anything is read. If the record is missing or its file
    // can't be decoded, the popup then shows no picture instead of the former one under the new
    // key.
    ReleasePicture();
    decoded_.reset();
    bytes.clear();
    if (record) {
        // Kept while the popup shows this emoji: saving and sharing use the very file on show.
        if (const services::StoredBinary::Bytes stored = record->ByteIcon.Read(services::Devices().save_store)) {
            bytes = *stored;
        }
        // The bytes stay even when decoding fails. Saving then reports a failure, since it needs
        // the decoded image, while sharing only checks that there are bytes.
        if (std::optional<services::Image> picture = services::DecodePng(bytes)) {
            decoded_ = std::make_shared<const services::Image>(std::move(*picture));
            picture_ = MakeSprite(*decoded_, key);
        }
    }
    if (engine::Image* image = imageIcon.Get()) {
        image->SetSprite(picture_);
        // The gallery names the file after the picture's object: the made emoji's key.
        image->Owner().SetName(key);
    }
    // Opened after the fields are filled. OnEnable leaves them alone, whereas OnDisable empties
    // them.
    PopupMotion::Open(Owner(), card.Get());
    ShowtRecipe(imgIconEmoji1.Get(), recipe.id1);
    ShowtRecipe(imgIconEmoji2.Get(), recipe.id2);
}

void PopupInfomationElement::ShowtRecipe(engine::Text* imgIconEmoji, Emoji::TypeEmoji typeEmoji) {
    const PrefabDatas* datas = PrefabDatas::I();
    if (!imgIconEmoji || !datas) return;
    // A type without a catalogue entry leaves the text as it was.
    if (const std::string* picture = datas->Catalogues.FindPicture(typeEmoji)) imgIconEmoji->SetText(*picture);
}

void PopupInfomationElement::SaveImage() {
    ModeCalls::LogEvent("Click_btn_save");
    ModeCalls::TapFeedback();
    services::PhotoGallery* gallery = services::Devices().gallery;
    // The answer may come after the popup closed, or the scene was left: the toast needs neither.
    const auto done = [](bool success, std::string /*path*/) {
        PrefabNotication::ShowNotication(success);
        if (success) ModeCalls::PacedInterstitial();
    };
    if (!gallery || !decoded_) {
        engine::Log::Error(std::string("Emoji save: ") + (gallery ? "no picture on show" : "no photo gallery"));
        // A missing gallery or picture goes through the same callback as a real answer, so the
        // player sees the failure toast here too.
        done(false, {});
    } else {
        const engine::Image* image = imageIcon.Get();
        // The object's name is the key that SetUp gave it; key_ stands in when no image is
        // assigned.
        gallery->SaveImage(*decoded_, kAlbum, image ? image->Owner().Name() : key_, done);
    }
    // The tutorial step ends once a save was tried. It waits for no answer, so a failed save
    // doesn't hold the player back.
    if (!ModeCalls::IsDoneTut()) {
        if (GameController* controller = GameController::Instance) controller->EndTut();
    }
}

void PopupInfomationElement::StartShare() {
    engine::StartSequence(this, TakeScreenShotAndShare());
}

engine::Sequence PopupInfomationElement::TakeScreenShotAndShare() {
    ModeCalls::TapFeedback();
    ModeCalls::LogEvent("Click_btn_share");
    co_await engine::WaitForEndOfFrame();
    // A copy, because OnDisable empties the member and the popup may close before the
    // interstitial's callback runs.
    std::vector<std::uint8_t> picture = bytes;
    if (ModeCalls::CanShowInterstitial()) {
        // The callback captures the picture by value and calls a static function, so it needs
        // neither this sequence nor the popup.
        ModeCalls::ShowInterstitial([picture] { Share(picture); }, false);
    } else {
        Share(std::move(picture));
    }
    if (!ModeCalls::IsDoneTut()) {
        if (GameController* controller = GameController::Instance) controller->EndTut();
    }
}

void PopupInfomationElement::Share(std::vector<std::uint8_t> picture) {
    services::TemporaryCache* cache = services::Devices().cache;
    services::ShareSheet* sheet = services::Devices().share_sheet;
    // The checks cover both ways in, straight from the sequence or after an interstitial. Empty
    // bytes mean that nothing was read for this showing.
    if (!cache || !sheet || picture.empty()) {
        engine::Log::Error("Emoji share: no picture, cache folder or share sheet");
        return;
    }
    // The sheet takes a path and not bytes, so the picture must be on disk first. If the write
    // fails, the share ends before the sheet is touched.
    const std::optional<std::filesystem::path> file = cache->WriteAllBytes(kSharedFile, picture);
    if (!file) return;
    sheet->AddFile(*file);
    sheet->SetSubject(kShareSubject);
    sheet->SetText(kShareText);
    // Where the system shows its own sheet it says nothing more; a desktop tells where it went.
    sheet->Share([](const services::ShareOutcome& outcome) {
        if (!outcome.note.empty()) kit::ShowToast(outcome.note, {}, true);
    });
}

void PopupInfomationElement::ShowNotication(bool isSave) {
    PrefabNotication::ShowNotication(isSave);
}

void PopupInfomationElement::OnClickBack() {
    ModeCalls::PacedInterstitial();
    ModeCalls::TapFeedback();
    PopupMotion::Close(Owner(), card.Get());
}

void PopupInfomationElement::SettingOnClick() {
    ModeCalls::TapFeedback();
    // Only activates the settings popup; this one stays open and keeps its picture.
    if (PopupSetting* setting = _popupSetting.Get()) setting->Owner().SetActive(true);
}

void PrefabNotication::ShowNotication(bool isSave) {
    if (isSave) {
        kit::ShowToast(kSaved, kSavedIcon);
    } else {
        kit::ShowToast(kNotSaved);
    }
}

}  // namespace Emoji
