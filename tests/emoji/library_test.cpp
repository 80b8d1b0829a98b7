// The library: made emojis in the order made with their red dots, the information popup, saving to
// the gallery and sharing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "emoji/Element.h"
#include "emoji/GameController.h"
#include "emoji/ItemElement.h"
#include "emoji/MadeEmojiRecords.h"
#include "emoji/PanelLibrary.h"
#include "emoji/PopupInfomationElement.h"
#include "emoji/PrefabDatas.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/services/device_services.h"
#include "platform/services/png_codec.h"
#include "platform/services/share_sheet.h"
#include "tests/emoji/emoji_game.h"

namespace {

using Emoji::TypeEmoji;
using emoji_test::EmojiGame;
using emoji_test::EmojiGameOptions;

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty vector, not an error, so a missing picture shows up in the comparison or in the decoding.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// One game is carried through the whole chain, and each step leans on the state the last one left:
// the tap opens the popup that Save and Share act on, and the second item stays untapped so that
// its dot is still there at the end.
TEST(EmojiLibrary, ListsMadeEmojisInOrderWithRedDotsAndSavesAndSharesThePicture) {
    EmojiGameOptions options;
    options.screen = true;  // the thumbnails are textures
    EmojiGame emoji(options);
    std::vector<std::string> keys;
    std::vector<std::pair<TypeEmoji, TypeEmoji>> pairs;
    // keys[i] and pairs[i] describe the same emoji, with the target as the first of the pair. Both
    // are kept because the library is asked by key and the popup's two recipe pictures are looked
    // up by type.
    for (int i = 0; i < 2; ++i) {
        auto pair = emoji.NextListedPair();
        ASSERT_TRUE(emoji.MakeEmoji(pair.first, pair.second));
        keys.push_back(Emoji::MadeEmojiKey(pair.first, pair.second));
        pairs.push_back(pair);
    }
    Emoji::PanelLibrary& library = *emoji.Controller().panelLibrary.Get();
    emoji.Controller().btnMenu.Get()->Press();
    // The thumbnails come in over later frames, so the game is run until both are cached.
    // HasPicture below would depend on timing without this wait.
    ASSERT_TRUE(emoji.RunPaced([&] { return library.CachedPictures() == 2; }, 5)) << "both thumbnails arrive";
    EXPECT_EQ(emoji.Game().TextOf("PanelLibrary/TxtAcountElement"), "2/20000");
    ASSERT_EQ(library.ItemCount(), 2u);
    EXPECT_EQ(library.KeyAt(0), keys[0]) << "in the order made";
    EXPECT_EQ(library.KeyAt(1), keys[1]);
    Emoji::ItemElement* first = library.ItemShowing(keys[0]);
    Emoji::ItemElement* second = library.ItemShowing(keys[1]);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->IsBalloonShown() && second->IsBalloonShown()) << "emojis made in play are marked new";
    EXPECT_TRUE(first->HasPicture());
    EXPECT_FALSE(emoji.Controller().balloonRedBtnMenu.Get()->ActiveSelf()) << "opening the library clears its button's dot";

    // The first item opens the information popup with its recipe.
    ASSERT_TRUE(emoji.Game().Tap("PanelLibrary/Scroll/Content/" + keys[0]));
    emoji.Game().Wait(0.4);
    Emoji::PopupInfomationElement& info = *library._popupInfomation.Get();
    ASSERT_TRUE(info.Owner().ActiveSelf());
    EXPECT_EQ(info.ShownKey(), keys[0]);
    EXPECT_FALSE(first->IsBalloonShown()) << "a tapped item loses its dot";
    const auto& catalogues = emoji.Datas().Catalogues;
    EXPECT_EQ(info.imgIconEmoji1.Get()->GetText(), *catalogues.FindPicture(pairs[0].first)) << "the target first";
    EXPECT_EQ(info.imgIconEmoji2.Get()->GetText(), *catalogues.FindPicture(pairs[0].second));
    // A copy of the bytes in the record, taken before saving and sharing. Both files written below
    // are measured against it.
    const std::vector<std::uint8_t> stored = *(*emoji.Datas().dataUser.AllElementMerge.Find(keys[0]))->ByteIcon.Read(&emoji.Game().Store());

    // Save: a PNG in the album folder, and the toast.
    info.btnSave.Get()->Press();
    // The file is named after the record's key, so a key K is looked for as K.png in the album
    // folder.
    const std::filesystem::path saved = emoji.PicturesDir() / "Myapp Image" / (keys[0] + ".png");
    ASSERT_TRUE(emoji.RunPaced([&] { return std::filesystem::exists(saved); }, 5)) << saved;
    ASSERT_TRUE(emoji.RunPaced([&] { return emoji.Game().TextOf("KitLayer/Toast/Label") == "Successful"; }, 2));
    // The toast stays clear of the Save and Share row while it shows.
    const auto toastClear = [&](const char* when) {
        // The rectangles are read afresh on each call, because the toast is measured at two
        // moments. All are world rectangles, so they can be compared though the toast and the
        // popup have different parents.
        const engine::Rect toast = emoji.Game().Find("KitLayer/Toast")->Transform().WorldRect();
        EXPECT_FALSE(toast.Overlaps(info.btnSave.Get()->Transform().WorldRect())) << when;
        EXPECT_FALSE(toast.Overlaps(info.btnShare.Get()->Transform().WorldRect())) << when;
        EXPECT_FALSE(toast.Overlaps(info.card.Get()->Transform().WorldRect())) << when;
    };
    toastClear("as it appears");
    // The toast must still be active after this wait, which the next line asserts. Otherwise the
    // second check would measure a toast that is no longer shown.
    emoji.Game().Wait(1.8);
    ASSERT_TRUE(emoji.Game().Find("KitLayer/Toast")->ActiveSelf());
    toastClear("near its end");
    const auto picture = services::DecodePng(ReadBytes(saved));
    ASSERT_TRUE(picture.has_value());
    // Both sides are decoded first, so this compares pictures: a gallery file encoded differently
    // would still pass.
    EXPECT_EQ(*picture, *services::DecodePng(stored)) << "the gallery has the made emoji's picture";

    // Share: the picture itself, under its fixed name, subject and text.
    auto* sheet = dynamic_cast<services::DesktopShareSheet*>(services::Devices().share_sheet);
    ASSERT_NE(sheet, nullptr);
    // The wait below looks for growth past this count, not for a fixed number. With 0 shares
    // before, it ends at 1, and back() is then the record this press made.
    const std::size_t sharesBefore = sheet->Shared().size();
    info.btnShare.Get()->Press();
    ASSERT_TRUE(emoji.RunPaced([&] { return sheet->Shared().size() > sharesBefore; }, 2));
    const services::ShareRecord& share = sheet->Shared().back();
    ASSERT_EQ(share.files.size(), 1u);
    EXPECT_EQ(share.files[0].filename(), "sharedImage.png");
    EXPECT_EQ(share.subject, "This is my emoji");
    EXPECT_EQ(share.text, "share your emoji with your friends");
    // Stricter than the gallery check: the shared file must equal the stored PNG byte for byte.
    EXPECT_EQ(ReadBytes(share.files[0]), stored);

    // Back, then leaving the library clears the other new mark.
    info.btnBack.Get()->Press();
    emoji.Game().Wait(0.4);
    library.btnBack.Get()->Press();
    emoji.Game().Wait(0.2);
    // The tap cleared the mark of keys[0] only. keys[1] was never tapped, so its mark can only
    // have gone when the library was left.
    EXPECT_FALSE(library.IsMarkedNew(keys[1]));
    EXPECT_TRUE(library.typeElementsNew.empty());
}

// No screen option is needed here, since there are no thumbnails to wait for. The counter must
// still be written when the list has no items.
TEST(EmojiLibrary, AnEmptyLibraryCountsZero) {
    EmojiGame emoji;
    emoji.Controller().btnMenu.Get()->Press();
    emoji.Game().Wait(0.3);
    EXPECT_EQ(emoji.Game().TextOf("PanelLibrary/TxtAcountElement"), "0/20000");
    EXPECT_EQ(emoji.Controller().panelLibrary.Get()->ItemCount(), 0u);
}

}  // namespace
