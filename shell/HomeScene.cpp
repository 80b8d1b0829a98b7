/*
 * Builds the home scene's object tree in code: the managers first, then one canvas holding the
 * background, the home view and the loading view. Small helpers place and dress single rectangles,
 * larger builders combine them into cards, switches and a bar, and the screen components receive
 * the parts they work on through public fields. Taps and movement are left to those components.
 * Creation order matters, because later siblings on a canvas lie over earlier ones.
 */
#include "shell/HomeScene.h"

#include <string>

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
#include "shell/HomeScreen.h"
#include "shell/LoadingScreen.h"
#include "shell/SettingController.h"
#include "shell/SettingPopup.h"
#include "shell/SoundController.h"
#include "shell/Theme.h"

namespace {

using engine::GameObject;

// A rect given from the parent's top-left corner, y down, as the screens are sketched.
GameObject* Place(GameObject* parent, const std::string& name, float x, float y, float w, float h) {
    GameObject* object = GameObject::Create(name, parent);
    engine::RectTransform& rect = object->Transform();
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({w, h});
    // Anchored positions run y up, from the top-left anchor to the centred pivot, hence the half
    // sizes and the minus sign: the settings panel at 480, 180 sized 552 by 540 gets its centre at
    // (756, -450).
    rect.SetAnchoredPosition({x + w / 2, -(y + h / 2)});
    return object;
}

engine::Image* Fill(GameObject* object, engine::Color color) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

// Bold is done with tags inside the string, so a later SetText on the returned label replaces the
// tags along with the words. Raycasts are off so that a label lying on a card doesn't take the tap
// meant for the button under it.
engine::Text* Label(GameObject* parent, const std::string& name, float x, float y, float w, float h,
                    const std::string& text, float size, engine::Color color, bool bold = false) {
    auto* label = Place(parent, name, x, y, w, h)->AddComponent<engine::Text>();
    label->SetText(bold ? "<b>" + text + "</b>" : text);
    label->SetFont(theme::kFontUi);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

// Kept apart from Label because the glyphs need the emoji font; unlike Label it sets no colour.
engine::Text* Icon(GameObject* parent, const std::string& name, float x, float y, float w, float h,
                   const std::string& glyph, float size) {
    auto* icon = Place(parent, name, x, y, w, h)->AddComponent<engine::Text>();
    icon->SetText(glyph);
    icon->SetFont(theme::kFontEmoji);
    icon->SetFontSize(size);
    icon->SetRaycastTarget(false);
    return icon;
}

// Runs again when the player returns from a mode, so it makes second copies; GameManager and
// SoundController each find the registered instance in Awake and destroy the newcomer's object.
void BuildManagers() {
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject::Create("DataManager")->AddComponent<DataManager>();

    GameObject* sound_object = GameObject::Create("SoundController");
    auto* effects = GameObject::Create("SoundSource", sound_object)->AddComponent<engine::AudioSource>();
    auto* music = GameObject::Create("MusicSource", sound_object)->AddComponent<engine::AudioSource>();
    // The first track plays once at this volume, then comes back looping at 0.3.
    music->SetVolume(0.4f);
    auto* sound = sound_object->AddComponent<SoundController>();
    // Singleton's Awake reads this flag to decide whether the object survives scene loads, so it
    // has to be set before the controller wakes.
    sound->_isPersistent = true;
    sound->soundSource = effects;
    sound->musicSource = music;
    SoundTables tables = LoadShippedSoundTables();
    sound->musicData = std::move(tables.musicData);
    sound->effectSoundData = std::move(tables.effectSoundData);
}

// The sky behind everything of the home scene.
void BuildBackground(GameObject* canvas) {
    GameObject* sky = GameObject::Create("Background", canvas);
    sky->Transform().Stretch();
    Fill(sky, theme::kEmoji.background_bottom);
    GameObject* upper = GameObject::Create("Upper", sky);
    // Anchors from half height to the top with no size delta make this exactly the upper half at
    // any canvas size; below it the parent's colour shows.
    upper->Transform().SetAnchors({0, 0.5f}, {1, 1});
    upper->Transform().SetSizeDelta({0, 0});
    Fill(upper, theme::kEmoji.background_top);
}

// Hands the bar's image back through `fill`, since LoadingScreen needs it as well as the returned
// root object.
GameObject* BuildLoadingScreen(GameObject* canvas, engine::Handle<engine::Image>& fill) {
    GameObject* loading = GameObject::Create("LoadingScreen", canvas);
    loading->Transform().Stretch();
    // BuildHomeScene looks this object up by its name, so the two strings must stay the same.
    GameObject* content = GameObject::Create("Content", loading);
    content->Transform().Stretch();
    const theme::Palette& sky = theme::kEmoji;
    Icon(content, "Merge", 140, 480, 800, 200, "🔥 + 💧 = ♨️", 150);
    Label(content, "Title", 90, 700, 900, 120, "Mix Merge", theme::kTitle, sky.panel_text, true);
    GameObject* bar = Place(content, "Bar", 180, 1300, 720, 36);
    Fill(bar, sky.panel);
    GameObject* bar_fill = GameObject::Create("Fill", bar);
    bar_fill->Transform().Stretch();
    auto* image = Fill(bar_fill, sky.accent);
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(engine::Image::FillMethod::Horizontal);
    image->SetFillOrigin(engine::Image::FillOrigin::Left);
    // The amount is the share of the width drawn from the left: 0 starts the bar empty, 0.5 would
    // show 360 of its 720 units.
    image->SetFillAmount(0);
    fill = image;
    Label(content, "Hint", 90, 1360, 900, 60, "Loading...", theme::kBody, sky.panel_text);
    return loading;
}

struct ModeCard {
    engine::Button* button;
    engine::Text* level;
};

ModeCard BuildModeCard(GameObject* parent, const std::string& name, float y, const theme::Palette& palette,
                       const std::string& glyph, const std::string& title) {
    GameObject* card = Place(parent, name, 90, y, 900, 460);
    auto* background = Fill(card, palette.panel);
    auto* button = card->AddComponent<engine::Button>();
    button->SetTargetGraphic(background);
    Icon(card, "Icon", 60, 140, 180, 180, glyph, 150);
    Label(card, "Name", 280, 120, 580, 110, title, theme::kHeading, palette.panel_text, true);
    // Left blank here; the caller passes the label on to HomeScreen.
    engine::Text* level = Label(card, "Level", 280, 240, 580, 90, "", theme::kBody, palette.panel_text);
    return {button, level};
}

// Leaves the track's lasting colour, the knob's side and the On/Off words to SettingController,
// which sets them from the stored switches each time it is enabled.
GameObject* BuildSettingPanel(GameObject* home, engine::Button* gear, Emoji::SettingController*& out) {
    const theme::Palette& sky = theme::kEmoji;
    GameObject* panel = Place(home, "SettingPanel", 480, 180, 552, 540);
    panel->AddComponent<SettingPopup>();
    Fill(panel, sky.panel);
    auto* animator = panel->AddComponent<engine::Animator>();
    // Read before the panel is moved aside below, as both animator states are measured from this
    // resting place.
    const engine::Vec2 shown = panel->Transform().AnchoredPosition();
    // Folded away past the right edge until the gear brings it in.
    animator->AddState({"Shown", Emoji::SettingController::kShowParameter, true, {shown, {}, {}, {}}, 0.25f});
    animator->AddState({"Hidden", "", true, {engine::Vec2{shown.x + 700, shown.y}, {}, {}, {}}, 0.25f});
    // The centre goes from x 756 to 1456, which puts the left edge at 1180, beyond the 1080 units
    // the gear's position is reckoned from.
    panel->Transform().SetAnchoredPosition({shown.x + 700, shown.y});
    Label(panel, "Title", 24, 24, 504, 84, "Settings", theme::kHeading, sky.panel_text, true);

    auto* controller = panel->AddComponent<Emoji::SettingController>();
    controller->animator = animator;
    // SettingController::Awake attaches its click listeners through this handle and the three
    // switch buttons, so they must be wired before it wakes.
    controller->btnSetting = gear;
    struct Row {
        const char* name;
        const char* glyph;
        const char* label;
        Emoji::SettingSwitch* view;
    };
    // Each row points at the controller's own switch member, so the loop below fills the
    // controller directly.
    const Row rows[] = {{"Music", "🎵", "Music", &controller->btnMussic},
                        {"Sound", "🔊", "Sound", &controller->btnSound},
                        {"Vibration", "📳", "Vibration", &controller->btnHaptic}};
    // Rows are 120 high with a gap of 12, starting at 132, 264 and 396; the last ends at 516,
    // leaving 24 of the panel's 540.
    float y = 132;
    for (const Row& row : rows) {
        GameObject* line = Place(panel, row.name, 24, y, 504, 120);
        Icon(line, "Icon", 0, 12, 96, 96, row.glyph, 64);
        Label(line, "Label", 108, 0, 200, 120, row.label, theme::kBody, sky.panel_text);
        GameObject* pill = Place(line, "Switch", 312, 12, 192, 96);
        auto* track = Fill(pill, sky.primary);
        auto* button = pill->AddComponent<engine::Button>();
        button->SetTargetGraphic(track);
        GameObject* knob = GameObject::Create("Knob", pill);
        // 80 in a pill 96 high leaves 8 above and below, matching the side inset SetPicture gives
        // the knob.
        knob->Transform().SetSizeDelta({80, 80});
        Fill(knob, engine::Color::White())->SetRaycastTarget(false);
        GameObject* state = GameObject::Create("State", pill);
        state->Transform().Stretch();
        // On a stretched rect the delta is relative to the parent, so the text is 192 - 48 = 144
        // wide and keeps off the pill's round ends.
        state->Transform().SetSizeDelta({-48, 0});
        auto* text = state->AddComponent<engine::Text>();
        text->SetFont(theme::kFontUi);
        text->SetFontSize(theme::kCaption);
        text->SetRaycastTarget(false);
        row.view->button = button;
        row.view->track = track;
        row.view->knob = knob;
        row.view->state = text;
        y += 132;
    }
    out = controller;
    return panel;
}

GameObject* BuildHomeScreen(GameObject* canvas) {
    GameObject* home = GameObject::Create("HomeScreen", canvas);
    home->Transform().Stretch();
    const theme::Palette& sky = theme::kEmoji;
    Label(home, "Title", 90, 200, 900, 120, "Mix Merge", theme::kTitle, sky.panel_text, true);

    // GameType::Little plays in the Alchemy scene, so this card fills the screen's `_little`
    // fields.
    ModeCard little = BuildModeCard(home, "AlchemyCard", 520, theme::kAlchemy, "⚗️", "Alchemy");
    ModeCard emoji = BuildModeCard(home, "EmojiCard", 1040, theme::kEmoji, "😀", "Emoji");

    GameObject* gear_object = Place(home, "SettingButton", 1080 - 48 - 144, 48, 144, 144);
    auto* gear_image = Fill(gear_object, sky.secondary);
    auto* gear = gear_object->AddComponent<engine::Button>();
    gear->SetTargetGraphic(gear_image);
    Icon(gear_object, "Icon", 0, 0, 144, 144, "⚙️", 72);

    Emoji::SettingController* settings = nullptr;
    // Made after the cards because it overlaps one when out: it spans y 180 to 720, and the
    // Alchemy card starts at 520.
    GameObject* panel = BuildSettingPanel(home, gear, settings);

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

    GameObject* canvas = GameObject::Create("HomeCanvas");
    canvas->AddComponent<engine::Canvas>();
    BuildBackground(canvas);
    GameObject* home = BuildHomeScreen(canvas);
    // The home view starts inactive, and LoadingScreen is given a handle to it below.
    home->SetActive(false);

    engine::Handle<engine::Image> fill;
    GameObject* loading = BuildLoadingScreen(canvas, fill);
    auto* screen = loading->AddComponent<LoadingScreen>();
    screen->_content = loading->Find("Content");
    screen->_loadingFillImage = fill;
    screen->_homeScreen = home;
}
