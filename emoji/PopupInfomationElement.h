#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emoji/EmojiMergeData.h"
#include "emoji/Recipe.h"
#include "emoji/TypeEmoji.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"
#include "platform/engine/ui/textures.h"
#include "platform/services/image.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Emoji {

class PopupSetting;

// A made emoji large, with the two base emojis it was made from, and two actions: save the picture
// to the photo gallery (album "Myapp Image") and share it through the share sheet.
class PopupInfomationElement final : public engine::Behaviour<PopupInfomationElement> {
  public:
    static constexpr const char* kAlbum = "Myapp Image";
    static constexpr const char* kSharedFile = "sharedImage.png";
    static constexpr const char* kShareSubject = "This is my emoji";
    static constexpr const char* kShareText = "share your emoji with your friends";

    // Scene settings.
    engine::Handle<engine::GameObject> card;
    engine::Handle<engine::Image> imageIcon;
    engine::Handle<engine::Text> imgIconEmoji1;
    engine::Handle<engine::Text> imgIconEmoji2;
    engine::Handle<engine::Button> btnShare;
    engine::Handle<engine::Button> btnBack;
    engine::Handle<engine::Button> btnSave;
    engine::Handle<engine::Button> btnSetting;
    engine::Handle<PopupSetting> _popupSetting;

    // The PNG file of the picture on show.
    std::vector<std::uint8_t> bytes;

    // Shows the made emoji under `key` (the popup decodes the full picture and owns its texture).
    void SetUp(const std::string& key, std::shared_ptr<const EmojiMergeData> record, const Recipe& recipe);
    void ShowtRecipe(engine::Text* imgIconEmoji, Emoji::TypeEmoji typeEmoji);
    void SaveImage();
    void StartShare();
    void ShowNotication(bool isSave);
    void OnClickBack();
    void SettingOnClick();

    const std::string& ShownKey() const { return key_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Sequence TakeScreenShotAndShare();
    static void Share(std::vector<std::uint8_t> picture);
    void ReleasePicture();

    std::string key_;
    engine::Sprite picture_;
    std::shared_ptr<const services::Image> decoded_;
    bool wired_ = false;
};

// The toast that tells how a save to the gallery went: "Successful" with its tick, or "Failure".
// It is the kit's one toast, over every popup and ad and owned by no popup, so it shows even when
// the gallery answers after the information popup has closed.
class PrefabNotication {
  public:
    static constexpr const char* kSaved = "Successful";
    static constexpr const char* kSavedIcon = "✅";
    static constexpr const char* kNotSaved = "Failure";

    static void ShowNotication(bool isSave);
};

}  // namespace Emoji
