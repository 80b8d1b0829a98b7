/*
 * Fills the level bar one socket at a time and raises the level once three pictures were added. A
 * texture has one owner at a time: AddItem passes it to a socket, which keeps it until it is
 * replaced, emptied, taken or destroyed, and UpLevel moves the level's pictures on to the game
 * controller. Adding never raises the level by itself; UpLevel or CheckUpLevel has to run
 * afterwards.
 */
#include "emoji/SuccessfulMergeElement.h"

#include <string>

#include "emoji/GameController.h"
#include "emoji/PictureFetch.h"
#include "emoji/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace Emoji {

namespace {
constexpr int kEmojisPerLevel = 3;
}

void ItemElementMerge::SetIconElement(engine::Sprite picture) {
    // Releasing the old texture first lets a filled socket be filled again without SetDefault in
    // between.
    ReleaseSprite(picture_);
    picture_ = std::move(picture);
    engine::Image* image = imageIconElement.Get();
    if (!image) return;
    image->SetSprite(picture_);
    image->Transform().SetSizeDelta({iconSize, iconSize});
    image->Owner().SetActive(picture_.IsValid());
    // The icon drops into its socket with a small bounce.
    image->Transform().SetLocalScale(0.6f);
    engine::TweenScale(image->Owner(), 1, 0.25).SetEase(engine::Ease::OutBack);
}

void ItemElementMerge::SetDefault() {
    ReleaseSprite(picture_);
    if (engine::Image* image = imageIconElement.Get()) {
        image->SetSprite({});
        image->Owner().SetActive(false);
    }
}

engine::Sprite ItemElementMerge::TakePicture() {
    engine::Sprite taken = std::move(picture_);
    // Cleared explicitly, so that OnDestroy or the next SetIconElement cannot release a texture
    // the caller now owns.
    picture_ = {};
    if (engine::Image* image = imageIconElement.Get()) {
        image->SetSprite({});
        image->Owner().SetActive(false);
    }
    return taken;
}

void ItemElementMerge::OnDestroy() {
    ReleaseSprite(picture_);
}

void SuccessfulMergeElement::ShowLevel() {
    if (engine::Text* text = txtLevel.Get()) text->SetText("level " + std::to_string(Level));
}

void SuccessfulMergeElement::AddItem(engine::Sprite picture) {
    // With every socket filled no one would take the texture over, so it is released here and the
    // count stays. The count thus never passes the number of sockets, and a level needs at least
    // three of them to complete.
    if (acountItemElement >= static_cast<int>(listItemElementMerges.size())) {
        ReleaseSprite(picture);
        return;
    }
    if (ItemElementMerge* slot = listItemElementMerges[static_cast<std::size_t>(acountItemElement)].Get()) {
        slot->SetIconElement(std::move(picture));
    } else {
        ReleaseSprite(picture);
    }
    // A missing socket counts too, so the level still completes on its third emoji.
    ++acountItemElement;
}

void SuccessfulMergeElement::UpLevel() {
    if (acountItemElement < kEmojisPerLevel) return;
    ++Level;
    ShowLevel();
    acountItemElement = 0;
    // The completed-level popup shows the level's three pictures: it takes them over.
    engine::Sprite pictures[kEmojisPerLevel];
    for (int i = 0; i < kEmojisPerLevel && i < static_cast<int>(listItemElementMerges.size()); ++i) {
        if (ItemElementMerge* slot = listItemElementMerges[static_cast<std::size_t>(i)].Get()) {
            pictures[i] = slot->TakePicture();
        }
    }
    if (GameController* controller = GameController::Instance) {
        // Win gets the level just reached: completing level 4 passes 5.
        controller->Win(Level, pictures[0], pictures[1], pictures[2]);
    } else {
        for (engine::Sprite& picture : pictures) ReleaseSprite(picture);
    }
    for (auto& slot : listItemElementMerges) {
        if (ItemElementMerge* item = slot.Get()) item->SetDefault();
    }
}

// Uses the same threshold as UpLevel, but the pictures are released instead of going to the popup,
// and the merge record is set up for the new level here.
void SuccessfulMergeElement::CheckUpLevel() {
    if (acountItemElement <= 2) return;
    ++Level;
    ShowLevel();
    acountItemElement = 0;
    for (auto& slot : listItemElementMerges) {
        if (ItemElementMerge* item = slot.Get()) item->SetDefault();
    }
    if (PrefabDatas* datas = PrefabDatas::I()) datas->SetUpDataMergeSuccessfully(Level);
}

void SuccessfulMergeElement::SetUp(int level) {
    Level = level;
    ShowLevel();
    // Three emojis already in the bar raise the level again at once; with fewer this does nothing.
    UpLevel();
}

}  // namespace Emoji
