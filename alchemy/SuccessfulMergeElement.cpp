/*
 * Fills the level bar's sockets with merge results and raises the level once three are in.
 * acountItemElement is both the number of results and the index of the next socket, so AddItem
 * comes first and UpLevel or CheckUpLevel afterwards; both reset the count and empty the sockets.
 * UpLevel announces the new level through GameController, while CheckUpLevel records it through
 * PrefabDatas.
 */
#include "alchemy/SuccessfulMergeElement.h"

#include <string>

#include "alchemy/ElementIconImage.h"
#include "alchemy/GameController.h"
#include "alchemy/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/ui/text.h"

namespace Little {
namespace {

constexpr int kSocketsPerLevel = 3;
// Icon returns a reference, so its empty answer needs an object that outlives the call.
const ElementIcon kNoIcon;

}  // namespace

void ItemElementMerge::SetIconElement(const ElementIcon& icon) {
    ElementIconImage* image = imageIconElement.Get();
    if (!image) return;
    image->SetIcon(icon);
    image->Owner().SetActive(true);
    const float side = kIconSize * iconScale;
    image->Owner().Transform().SetSizeDelta({side, side});
    // The icon drops into its socket with a small bounce.
    image->Owner().Transform().SetLocalScale(0.4f);
    engine::TweenScale(image->Owner(), 1.0f, 0.3).SetEase(engine::Ease::OutBack);
    if (engine::GameObject* empty = spriteDefault.Get()) empty->SetActive(false);
}

void ItemElementMerge::SetDefault() {
    if (ElementIconImage* image = imageIconElement.Get()) {
        image->SetIcon({});
        image->Owner().SetActive(false);
    }
    if (engine::GameObject* empty = spriteDefault.Get()) empty->SetActive(true);
}

bool ItemElementMerge::IsFilled() const {
    const ElementIconImage* image = imageIconElement.Get();
    return image && image->HasIcon();
}

const ElementIcon& ItemElementMerge::Icon() const {
    const ElementIconImage* image = imageIconElement.Get();
    return image ? image->Icon() : kNoIcon;
}

void SuccessfulMergeElement::ShowLevel() {
    if (engine::Text* text = txtLevel.Get()) text->SetText("Level " + std::to_string(Level));
}

void SuccessfulMergeElement::AddItem(const ElementIcon& spriteIconElement) {
    if (acountItemElement >= static_cast<int>(listItemElementMerges.size())) return;
    if (ItemElementMerge* item = listItemElementMerges[static_cast<std::size_t>(acountItemElement)].Get())
        item->SetIconElement(spriteIconElement);
    // The count rises even if the socket's handle is empty, so a lost widget does not hold the
    // level back.
    ++acountItemElement;
}

void SuccessfulMergeElement::UpLevel() {
    if (acountItemElement < kSocketsPerLevel) return;
    ++Level;
    ShowLevel();
    acountItemElement = 0;
    // Copied out first, because SetDefault below clears the images they come from. From level 4,
    // Win receives 5 and the three icons.
    ElementIcon icons[kSocketsPerLevel];
    for (int i = 0; i < kSocketsPerLevel && i < static_cast<int>(listItemElementMerges.size()); ++i) {
        if (ItemElementMerge* item = listItemElementMerges[static_cast<std::size_t>(i)].Get()) icons[i] = item->Icon();
    }
    if (GameController* game = GameController::Instance) game->Win(Level, icons[0], icons[1], icons[2]);
    for (const auto& item : listItemElementMerges) {
        if (item) item->SetDefault();
    }
}

void SuccessfulMergeElement::CheckUpLevel() {
    if (acountItemElement <= 2) return;
    // Three counted merges the player never confirmed (the app was left first): the level rises
    // without a popup.
    ++Level;
    ShowLevel();
    acountItemElement = 0;
    for (const auto& item : listItemElementMerges) {
        if (item) item->SetDefault();
    }
    if (PrefabDatas* datas = PrefabDatas::I()) {
        // UpLevel leaves the record alone; with no popup on this path, it is updated and queued
        // for storing here.
        datas->SetUpDataMergeSuccessfully(Level);
        datas->SaveSoon();
    }
}

void SuccessfulMergeElement::SetUp(int level) {
    Level = level;
    ShowLevel();
    // Changes nothing unless three results are already waiting; with level 2 and a full bar, the
    // text goes on to 3 at once.
    UpLevel();
}

}  // namespace Little
