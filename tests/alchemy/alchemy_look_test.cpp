// How the Alchemy screens read, as a player sees them drawn: names that fit where they are shown,
// one God whose face only changes its mood, icons that do not borrow another screen's buttons.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdsManager.h"
#include "alchemy/Element.h"
#include "alchemy/ElementHolder.h"
#include "alchemy/GameController.h"
#include "alchemy/PanelHomeController.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/Tutorial.h"
#include "content/code_points.h"
#include "platform/engine/game_object.h"
#include "alchemy/ElementIcon.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"
#include "platform/engine/ui/text_measure.h"
#include "platform/services/vendors/vendor_services.h"
#include "shell/GameManager.h"
#include "shell/GameType.h"
#include "shell/SceneIndex.h"
#include "tests/alchemy/alchemy_fixture.h"
#include "tests/support/look_check.h"

namespace {

using alchemy_test::AlchemyScene;
using Little::TypeElement;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

class NameFit : public testing::TestWithParam<std::pair<int, int>> {};

// Every one of the 112 names, in the menu, on the workspace and on its library card: shown whole
// (every letter, no "…"), at the smallest text size or larger, on at most two lines, each line
// as wide as the screen draws it (its pixel size at this screen's scale) inside its label.
TEST_P(NameFit, NoCatalogueNameIsCutInTheMenuOnTheWorkspaceOrInTheLibrary) {
    AlchemyScene::Options options;
    options.screen = true;
    options.width = GetParam().first;
    options.height = GetParam().second;
    AlchemyScene scene(options);
    for (const auto& [type, data] : scene.Catalogue().Datas) {
        scene.Game().AddElementInMenu(type);
        if (!scene.Datas().dataUser.AllElements.Contains(type)) scene.Game().panelHomeController->AddUserElementData(type);
    }
    ASSERT_TRUE(scene.DragOut(TypeElement::Tier00_T01_Air, alchemy_test::kBenchLeft));
    scene.H().Frames(2);
    test_support::ExpectLookPasses(scene.H(), "Alchemy play with every element");
    engine::TextMeasure* measure = engine::TextMeasure::Active();
    ASSERT_NE(measure, nullptr) << "names are measured by the renderer";
    const float scale = static_cast<float>(options.width) / 1080.0f;
    int checked = 0;
    auto check = [&](engine::Text& label, const std::string& name, const std::string& where) {
        ++checked;
        const std::string shown = label.ShownText();
        std::string joined = shown;
        for (char& c : joined) c = c == '\n' ? ' ' : c;
        EXPECT_EQ(joined, name) << where;
        EXPECT_GE(label.ShownSize(), 32.0f) << where << ": " << name;
        const std::vector<std::string> lines = Lines(shown);
        EXPECT_LE(lines.size(), 2u) << where << ": " << name;
        const float width = label.Owner().Transform().Size().x;
        for (const std::string& line : lines) {
            const float drawn = measure->Width(line, label.Font(), label.ShownSize() * scale, false) / scale;
            EXPECT_LE(drawn, width + 0.5f) << where << ": \"" << line << "\" of " << name;
        }
    };
    for (const auto& holder : scene.Game().ListElementHolder) {
        ASSERT_TRUE(holder && holder->m_Data && holder->m_NameText);
        check(*holder->m_NameText, holder->m_Data->name, "menu");
    }
    Little::Element* out = scene.Game().ElementsOnWorkspace().front();
    for (const auto& [type, data] : scene.Catalogue().Datas) {
        out->Init(data);
        ASSERT_TRUE(out->m_NameText);
        check(*out->m_NameText, data.name, "workspace");
    }
    for (const auto& [type, card] : scene.Game().panelHomeController->panelLibrary->listItemElements) {
        ASSERT_TRUE(card && card->textName);
        check(*card->textName, scene.Catalogue().Datas.Find(type)->name, "library");
    }
    EXPECT_EQ(checked, 3 * 112);
}

INSTANTIATE_TEST_SUITE_P(AlchemyLook, NameFit, testing::Values(std::pair{540, 960}, std::pair{1080, 1920}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& param) {
                             return std::to_string(param.param.first) + "x" + std::to_string(param.param.second);
                         });

// The God is one figure: the same head, beard and star at every step, and only one mood (its
// eyes and mouth) showing, a different one as the steps go; the tutorial's copy of Fire lands
// beside Dust, not on it.
TEST(AlchemyLook, TheGodKeepsOneFaceWhoseMoodChangesWithTheSteps) {
    AlchemyScene scene(AlchemyScene::NewPlayer());
    const std::string god = "AlchemyCanvas/Game/GamePlay/Tutorial/God/";
    const std::string face = god + "Figure/Head/Face";
    engine::GameObject* figure = scene.H().Find(god + "Figure");
    ASSERT_NE(figure, nullptr);
    const std::vector<engine::GameObject*> steady = {scene.H().Find(god + "Figure/Head"),
                                                     scene.H().Find(god + "Figure/Beard"),
                                                     scene.H().Find(god + "Figure/Star")};
    auto mood = [&]() -> std::string {
        scene.H().Wait(1.2);
        for (engine::GameObject* part : steady) {
            if (!part || !part->ActiveInHierarchy()) return "the figure lost a part";
        }
        engine::GameObject* moods = scene.H().Find(face);
        if (!moods) return "no face";
        std::string shown;
        for (std::size_t i = 0; i < moods->ChildCount(); ++i) {
            if (moods->Child(i)->ActiveSelf()) shown += (shown.empty() ? "" : "+") + moods->Child(i)->Name();
        }
        return shown;
    };
    std::vector<std::string> moods{mood()};
    ASSERT_TRUE(scene.H().Tap(god + "Next"));
    moods.push_back(mood());
    ASSERT_TRUE(scene.DragOut(TypeElement::Tier00_T01_Air, {540, 1500}));
    moods.push_back(mood());
    ASSERT_TRUE(scene.DragOnto(TypeElement::Tier00_T02_Earth, TypeElement::Tier00_T01_Air));
    scene.ConfirmPopups();
    moods.push_back(mood());
    ASSERT_TRUE(scene.H().DoubleTap(scene.SlotElement(TypeElement::Tier00_T03_Fire)));
    moods.push_back(mood());
    EXPECT_EQ(scene.HiddenElements(), std::vector<std::string>{}) << "the copy of Fire covers Dust";
    ASSERT_TRUE(scene.DragOnto(TypeElement::Tier00_T03_Fire, TypeElement::Tier00_T03_Fire));
    scene.ConfirmPopups();
    moods.push_back(mood());
    EXPECT_EQ(moods, (std::vector<std::string>{"Greeting", "Explaining", "Pleased", "Winking", "Surprised",
                                               "Delighted"}));
    // The same objects throughout: one character, not six pictures.
    EXPECT_EQ(scene.H().Find(god + "Figure/Head"), steady[0]);
}

// No element wears the Emoji play screen's Clear button (a broom, once Dust's picture): a player
// who knows both modes reads no element as that button.
TEST(AlchemyLook, NoElementWearsTheEmojiClearButtonsGlyph) {
    AlchemyScene scene;
    std::set<std::string> icons;
    for (const auto& [type, data] : scene.Catalogue().Datas) {
        for (const Little::IconGlyph& layer : data.icon.layers)
            icons.insert(content::Utf8FromCodePoints(layer.glyph, '-').value_or(""));
    }
    GameManager::Instance->SelectMode(GameType::Emoji);
    ASSERT_TRUE(scene.Game2().WaitForScene(kEmojiSceneIndex, 10));
    scene.H().Frames(3);
    engine::GameObject* clear = nullptr;
    for (const auto& root : scene.Game2().GetWorld().Roots()) {
        for (engine::Button* button : root->GetComponentsInChildren<engine::Button>(true)) {
            if (button->Owner().Name() == "BtnClearWorkspace") clear = &button->Owner();
        }
    }
    ASSERT_NE(clear, nullptr);
    int glyphs = 0;
    for (engine::Text* text : clear->GetComponentsInChildren<engine::Text>(true)) {
        if (text->Font() != "emoji") continue;
        ++glyphs;
        EXPECT_EQ(icons.count(text->GetText()), 0u) << "an element wears the Clear button's " << text->GetText();
    }
    EXPECT_EQ(glyphs, 1);
}

// Popups above the medium rectangle, shrunk to fit over it: their texts still come out at the
// smallest text size or more on the canvas, their titles sit on the card's centre, and no label of
// the screen beneath is left cut in two by the card's edge.
TEST(AlchemyLook, ShrunkPopupsKeepTheirTextReadableTheirTitlesCentredAndCutNoLabelBeside) {
    AlchemyScene scene;
    using T = TypeElement;
    ASSERT_TRUE(scene.MergeFromMenu(T::Tier00_T02_Earth, T::Tier00_T02_Earth));
    ASSERT_TRUE(scene.MergeFromMenu(T::Tier01_T03_Land, T::Tier01_T03_Land));
    // From here every ad fills: the popups bring a medium rectangle with them.
    scene.Game2().Vendors().Mediation().SetFillRate(1);
    ASSERT_NE(AdsManager::Instance, nullptr);
    AdsManager::Instance->LoadMREC();
    scene.H().Wait(1);
    scene.Game().Owner().SetActive(false);
    scene.Game().panelHomeController->ShowPanel();
    scene.H().Wait(0.5);
    ASSERT_TRUE(scene.H().Tap("AlchemyCanvas/Game/PanelHome/AllPage/Grid/Continent/Back"));
    scene.H().Wait(0.8);
    ASSERT_TRUE(AdsManager::Instance->IsMrecShow());
    engine::GameObject* popup = scene.H().Find("AlchemyCanvas/PopupInfomationElement");
    engine::GameObject* card = scene.H().Find("AlchemyCanvas/PopupInfomationElement/Card");
    ASSERT_TRUE(popup && card);
    const float scale = card->Transform().LossyScale().x;
    ASSERT_LT(scale, 0.9f) << "the card did not shrink over the ad; nothing here is tested";
    for (engine::Text* text : card->GetComponentsInChildren<engine::Text>()) {
        if (text->GetText().empty() || text->Font() == "emoji") continue;
        EXPECT_GE(text->ShownSize() * text->Owner().Transform().LossyScale().x, 32.0f - 0.01f)
            << text->Owner().Name() << " \"" << text->GetText() << "\"";
    }
    const engine::Rect cardRect = card->Transform().WorldRect();
    for (engine::Text* text : scene.H().Find("AlchemyCanvas")->GetComponentsInChildren<engine::Text>()) {
        if (text->Owner().IsChildOf(popup) || text->GetColor().a <= 0 || text->GetText().empty()) continue;
        const engine::Rect box = text->Owner().Transform().WorldRect();
        const engine::Rect inside = box.Intersect(cardRect);
        const bool cut = inside.w * inside.h > 0 && (inside.w < box.w - 0.5f || inside.h < box.h - 0.5f);
        EXPECT_FALSE(cut) << "\"" << text->GetText() << "\" is cut by the card's edge";
    }

    // The titles of the settings and the hint popups, centred on their cards.
    for (const std::string& title : {std::string("PopupSetting/Card/Heading"), std::string("PopupHint/Card/Title")}) {
        engine::GameObject* heading = scene.H().Find("AlchemyCanvas/" + title);
        ASSERT_NE(heading, nullptr) << title;
        engine::GameObject* own = heading->Parent();
        EXPECT_NEAR(heading->Transform().WorldRect().Center().x, own->Transform().WorldRect().Center().x, 1.0f) << title;
    }
}

}  // namespace
