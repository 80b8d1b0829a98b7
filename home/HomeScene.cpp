#include "home/HomeScene.h"

#include <string>

#include "ads/ButtonPrivacyOption.h"
#include "content/SoundData.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/animator.h"
#include "platform/engine/ui/audio.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"
#include "shell/DataManager.h"
#include "shell/GameManager.h"
#include "home/HomeScreen.h"
#include "home/LoadingScreen.h"
#include "shell/SettingController.h"
#include "home/SettingPopup.h"
#include "kit/ReaderText.h"
#include "shell/SoundController.h"
#include "kit/Theme.h"
#include "kit/CardImage.h"
#include "kit/LookKit.h"

namespace {

using engine::GameObject;
using kit::TopRect;

constexpr const char* kGameTitle = "Mix Merge";
// The settings panel's height with its three switch rows; the privacy-options row adds to it.
constexpr float kSettingPanelHeight = 920;

void BuildManagers() {
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject::Create("DataManager")->AddComponent<DataManager>();

    GameObject* sound_object = GameObject::Create("SoundController");
    auto* effects = GameObject::Create("SoundSource", sound_object)->AddComponent<engine::AudioSource>();
    auto* music = GameObject::Create("MusicSource", sound_object)->AddComponent<engine::AudioSource>();
    // The first track plays once at this volume, then comes back looping at 0.3.
    music->SetVolume(0.4f);
    auto* sound = sound_object->AddComponent<SoundController>();
    sound->_isPersistent = true;
    sound->soundSource = effects;
    sound->musicSource = music;
    SoundTables tables = LoadShippedSoundTables();
    sound->musicData = std::move(tables.musicData);
    sound->effectSoundData = std::move(tables.effectSoundData);
}

// The title art of the loading screen: two elements merging into a third.
void BuildMergeArt(GameObject* parent, float y) {
    const engine::Color ink = theme::kEmoji.panel_text;
    kit::MakeIcon(parent, "Left", {150, y, 200, 200}, "🔥", 150);
    kit::MakeLabel(parent, "Plus", {350, y, 90, 200}, "+", theme::kTitle, ink, true);
    kit::MakeIcon(parent, "Right", {440, y, 200, 200}, "💧", 150);
    kit::MakeLabel(parent, "Equals", {640, y, 90, 200}, "=", theme::kTitle, ink, true);
    kit::MakeIcon(parent, "Result", {730, y, 200, 200}, "♨️", 150);
}

GameObject* BuildLoadingScreen(GameObject* canvas, engine::Handle<engine::Image>& fill) {
    GameObject* loading = GameObject::Create("LoadingScreen", canvas);
    loading->Transform().Stretch();
    GameObject* content = GameObject::Create("Content", loading);
    content->Transform().Stretch();
    const theme::Palette& sky = theme::kEmoji;
    // A first launch offline opens the connectivity gate over this screen, its centred card
    // reaching from y 550 to 1370; a piece peeking out at the card's edge would read as part of
    // the gate. So the title stands clear above the card (and above the consent sheet, which
    // rises to 820 on a first launch), and the bar with its caption lies wholly under it.
    BuildMergeArt(content, 174);
    kit::MakeLabel(content, "Title", {90, 394, 900, 120}, kGameTitle, theme::kTitle, sky.panel_text, true);

    // The track is a rounded pill; the accent fill runs inside it, inset so its ends stay within.
    engine::Image* track = kit::MakePanel(content, "Bar", {180, 1300, 720, 36}, sky.panel, 18, false);
    GameObject* bar_fill = kit::Box(&track->Owner(), "Fill", {6, 6, 708, 24});
    auto* image = bar_fill->AddComponent<engine::Image>();
    image->SetColor(sky.accent);
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(engine::Image::FillMethod::Horizontal);
    image->SetFillOrigin(engine::Image::FillOrigin::Left);
    image->SetFillAmount(0);
    image->SetRaycastTarget(false);
    fill = image;
    // Over the bar rather than under it, for the gate's card as above.
    kit::MakeLabel(content, "Hint", {90, 1212, 900, 72}, "Loading…", theme::kBody, sky.panel_text);
    return loading;
}

struct ModeCard {
    engine::Button* button;
    engine::Text* level;
};

// One mode's card in that mode's own colours: the whole card is the button.
ModeCard BuildModeCard(GameObject* parent, const std::string& name, float y, const theme::Palette& palette,
                       const std::string& glyph, const std::string& title) {
    engine::Image* card = kit::MakePanel(parent, name, {90, y, 900, 460}, palette.panel);
    GameObject* object = &card->Owner();
    auto* button = object->AddComponent<engine::Button>();
    button->SetTargetGraphic(card);
    kit::AddPressFeedback(*button);
    kit::MakeIcon(object, "Icon", {60, 100, 260, 260}, glyph, 180);
    kit::MakeLabel(object, "Name", {340, 80, 520, 100}, title, theme::kHeading, palette.panel_text, true);
    engine::Text* level = kit::MakeLabel(object, "Level", {340, 180, 520, 72}, "", theme::kBody, palette.panel_text);
    // Reads as the card's action, as high as every other button; the tap goes to the card itself.
    constexpr float kPlayWidth = 300;
    engine::Image* play = kit::MakePanel(object, "Play", {450, 276, kPlayWidth, theme::kButtonHeight}, palette.primary,
                                         theme::kButtonHeight / 2, false);
    play->SetRaycastTarget(false);
    // The primary label's darker outline (when the palette has one) is drawn first, under the text.
    GameObject* label = kit::Box(&play->Owner(), "Label", {0, 0, kPlayWidth, theme::kButtonHeight});
    if (palette.primary_outline.a > 0) {
        auto* outline = label->AddComponent<kit::TextOutline>();
        outline->SetColor(palette.primary_outline);
        outline->SetRaycastTarget(false);
    }
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("Play");
    text->SetFont(theme::kFontUiBold);
    text->SetFontSize(theme::kButtonLabel);
    text->SetColor(palette.primary_text);
    text->SetRaycastTarget(false);
    kit::ReaderText::Follow(*text);
    return {button, level};
}

// One switch row of the settings panel: icon, name, and the pill switch with its knob.
void BuildSwitchRow(GameObject* panel, const char* name, const char* glyph, float y, Emoji::SettingSwitch& view) {
    const theme::Palette& sky = theme::kEmoji;
    GameObject* line = kit::Box(panel, name, {36, y, 492, 144});
    kit::MakeIcon(line, "Icon", {0, 24, 96, 96}, glyph, 64);
    kit::MakeLabel(line, "Label", {96, 0, 200, 144}, name, theme::kBody, sky.panel_text);
    // The pill is slimmer than a finger: the whole row's height around it takes the press, and
    // the switch dips with it.
    const kit::TouchBox touch = kit::MakeTouchBox(line, "Switch", {300, 24, 192, 96});
    engine::Image* track = kit::MakePanel(touch.box, "Track", touch.inner, sky.primary, 48, false);
    track->SetRaycastTarget(false);
    GameObject* pill = &track->Owner();
    auto* button = touch.box->AddComponent<engine::Button>();
    button->SetTargetGraphic(track);
    kit::AddPressFeedback(*button);
    GameObject* knob = &kit::MakePanel(pill, "Knob", {0, 8, 80, 80}, engine::Color::White(), 40, false)->Owner();
    knob->GetComponent<engine::Image>()->SetRaycastTarget(false);
    engine::Text* state = kit::MakeLabel(pill, "State", {24, 0, 144, 96}, "", theme::kCaption, sky.panel_text, true);
    view.button = button;
    view.track = track;
    view.knob = knob;
    view.state = state;
}

GameObject* BuildSettingPanel(GameObject* home, engine::Button* gear) {
    const theme::Palette& sky = theme::kEmoji;
    // Beside the panel: clear, over the cards, under the panel and the gear.
    GameObject* beside = GameObject::Create("Dismiss", home);
    beside->Transform().Stretch();
    auto* catcher = beside->AddComponent<engine::Image>();
    catcher->SetColor(engine::Color::Clear());
    auto* dismiss = beside->AddComponent<engine::Button>();
    dismiss->SetTargetGraphic(catcher);
    beside->SetActive(false);
    engine::Image* card = kit::MakePanel(home, "SettingPanel", {468, 228, 564, kSettingPanelHeight}, sky.panel);
    GameObject* panel = &card->Owner();
    // Hung from its top edge, so the panel grows downward when the privacy row shows.
    panel->Transform().SetPivot({0.5f, 1});
    panel->Transform().SetAnchoredPosition({468 + 564 / 2, -228});
    panel->AddComponent<SettingPopup>();
    // The fade that stands in for the slide with less motion.
    panel->AddComponent<engine::CanvasGroup>();
    auto* animator = panel->AddComponent<engine::Animator>();
    const engine::Vec2 shown = panel->Transform().AnchoredPosition();
    const engine::Vec2 hidden{shown.x + 700, shown.y};
    // Folded away past the right edge until the gear brings it in.
    animator->AddState({"Shown", Emoji::SettingController::kShowParameter, true, {shown, {}, {}, {}}, 0.25f});
    animator->AddState({"Hidden", "", true, {hidden, {}, {}, {}}, 0.25f});
    panel->Transform().SetAnchoredPosition(hidden);
    kit::MakeLabel(panel, "Title", {36, 24, 492, 96}, "Settings", theme::kHeading, sky.panel_text, true);

    auto* controller = panel->AddComponent<Emoji::SettingController>();
    controller->animator = animator;
    controller->btnSetting = gear;
    controller->btnDismiss = dismiss;
    BuildSwitchRow(panel, "Music", "🎵", 132, controller->btnMussic);
    BuildSwitchRow(panel, "Sound", "🔊", 276, controller->btnSound);
    BuildSwitchRow(panel, "Vibration", "📳", 420, controller->btnHaptic);
    kit::MakeAccessRows(panel, {36, 564, 492, 320}, sky, theme::kBody, sky.panel_text);
    // Only where the consent service asks for it (the player's region); elsewhere the panel
    // keeps its three rows and no empty space.
    Nuvo::GoogleMobileAds::AddPrivacyOptionsButton(
        panel, {36, kSettingPanelHeight - 12, 492, theme::kButtonHeight}, sky, [panel](bool required) {
            panel->Transform().SetSizeDelta(
                {564, kSettingPanelHeight + (required ? theme::kButtonHeight + 24 : 0)});
        });
    return panel;
}

GameObject* BuildHomeScreen(GameObject* canvas) {
    GameObject* home = GameObject::Create("HomeScreen", canvas);
    home->Transform().Stretch();
    const theme::Palette& sky = theme::kEmoji;
    kit::MakeLabel(home, "Title", {90, 200, 900, 120}, kGameTitle, theme::kTitle, sky.panel_text, true);
    kit::MakeLabel(home, "Subtitle", {90, 320, 900, 72}, "Pick a mode", theme::kBody, sky.panel_text);

    ModeCard little = BuildModeCard(home, "AlchemyCard", 520, theme::kAlchemy, "⚗️", "Alchemy");
    ModeCard emoji = BuildModeCard(home, "EmojiCard", 1040, theme::kEmoji, "😀", "Emoji");

    const float gear_centre = theme::kScreenEdge + theme::kIconButton / 2;
    engine::Button* gear = kit::MakeIconButton(home, "SettingButton", {theme::kCanvasWidth - gear_centre, gear_centre},
                                               kit::Glyph::Gear, sky);
    GameObject* panel = BuildSettingPanel(home, gear);
    // The gear stays on top of the layer that folds the panel away, so it can fold it too.
    gear->Owner().SetAsLastSibling();

    auto* screen = home->AddComponent<HomeScreen>();
    screen->_emojiButton = emoji.button;
    screen->_littleButton = little.button;
    screen->_settingButton = gear;
    screen->_emojiLevelText = emoji.level;
    screen->_littleLevelText = little.level;
    screen->_settingPopup = panel;
    return home;
}

}  // namespace

void BuildHomeScene(engine::World& /*world*/) {
    BuildManagers();

    GameObject* canvas = kit::MakeScreen("HomeCanvas");
    kit::MakeBackground(canvas, theme::kEmoji);

    engine::Handle<engine::Image> fill;
    GameObject* loading = BuildLoadingScreen(canvas, fill);
    auto* screen = loading->AddComponent<LoadingScreen>();
    screen->_content = loading->Find("Content");
    screen->_loadingFillImage = fill;
    // The home screen comes when the loading screen starts, after the first frame, hidden, under
    // the loading screen, and woken as the scene's objects are: only once it is shown.
    screen->_buildHomeScreen = [canvas_handle = engine::Handle<GameObject>(canvas),
                                loading_handle = engine::Handle<GameObject>(loading)]() -> GameObject* {
        GameObject* parent = canvas_handle.Get();
        GameObject* above = loading_handle.Get();
        if (!parent || !above) return nullptr;
        engine::ActivationBatch batch(engine::World::Current());
        GameObject* home = BuildHomeScreen(parent);
        home->SetActive(false);
        home->SetSiblingIndex(above->SiblingIndex());
        return home;
    };
}
