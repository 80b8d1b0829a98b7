/*
 * Exercises smaller engine pieces one at a time: buttons, toggles, an animator, a particle burst,
 * signals, the camera, rich text and UTF-8. Widgets are built on a canvas and observed through a
 * harness that runs frames, while signals and text functions are called directly. A tap has taken
 * effect when it returns, but queued pointer events wait for the next step. The text tests compare
 * input with exact expected output, malformed input included.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/markup.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/animator.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/particle_burst.h"
#include "platform/engine/ui/signal.h"
#include "platform/engine/ui/utf8.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// The screen has the canvas's own size, so the pixel positions given to the pointer are canvas
// positions too.
class WidgetsTest : public ::testing::Test {
  protected:
    WidgetsTest() : harness_(HarnessOptions{1080, 1920}) { canvas_ = MakeCanvas(); }
    Harness harness_;
    GameObject* canvas_;
};

TEST_F(WidgetsTest, ButtonClicksOnlyWhenInteractableAndTintsWhilePressed) {
    GameObject* object = MakeImageBox(canvas_, "Button", {100, 100, 300, 100});
    auto* button = object->AddComponent<Button>();
    int clicks = 0;
    button->OnClick().AddListener([&clicks] { ++clicks; });
    harness_.Step();

    EXPECT_TRUE(harness_.Tap("Canvas/Button"));
    EXPECT_EQ(clicks, 1);

    // Press and release are sent apart so that the frame between them shows the pressed tint. The
    // point is the button's centre, 100 + 150 by 100 + 50, and the release there counts as the
    // second click.
    harness_.Ui().QueuePointerDown({250, 150});
    harness_.Step();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(ImageOf(object)->Tint(), button->PressedColor());
    harness_.Ui().QueuePointerUp({250, 150});
    harness_.Step();
    EXPECT_EQ(ImageOf(object)->Tint(), button->NormalColor());
    EXPECT_EQ(clicks, 2);

    button->SetInteractable(false);
    harness_.Tap("Canvas/Button");
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(ImageOf(object)->Tint(), button->DisabledColor());
    // With the button itself enabled again, the count standing still below can only come from the
    // group.
    button->SetInteractable(true);
    // A canvas group above can switch interaction off too.
    object->AddComponent<CanvasGroup>()->SetInteractable(false);
    harness_.Tap("Canvas/Button");
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneToggleOn) {
    GameObject* row = MakeBox(canvas_, "Row", {0, 0, 900, 100});
    auto* group = row->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        std::string name = "T" + std::to_string(i);
        GameObject* object = MakeImageBox(row, name, {static_cast<float>(i) * 300, 0, 250, 100});
        GameObject* check = MakeImageBox(object, "Check", {10, 10, 50, 50});
        auto* toggle = object->AddComponent<Toggle>();
        toggle->SetCheckGraphic(ImageOf(check));
        // T0 is switched on before the toggle joins the group and before its listener exists, so
        // the setup leaves nothing in changes.
        toggle->SetIsOnWithoutNotify(i == 0);
        toggle->SetGroup(group);
        toggle->OnValueChanged().AddListener(
            [&changes, name](bool on) { changes.push_back(name + (on ? "+" : "-")); });
        toggles.push_back(toggle);
    }
    harness_.Step();
    harness_.Tap("Row/T2");
    // The toggle being switched off reports before the one switched on, and T1, which was off all
    // along, reports nothing.
    EXPECT_THAT(changes, ElementsAre("T0-", "T2+"));
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_FLOAT_EQ(ImageOf(row->Find("T0/Check"))->Tint().a, 0) << "the check mark shows only while on";
    EXPECT_FLOAT_EQ(ImageOf(row->Find("T2/Check"))->Tint().a, 1);

    changes.clear();
    harness_.Tap("Row/T2");
    EXPECT_TRUE(toggles[2]->IsOn()) << "the last toggle on stays on";
    EXPECT_TRUE(changes.empty());
    group->SetAllowSwitchOff(true);
    harness_.Tap("Row/T2");
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, AnimatorMovesToTheStateItsParametersSelect) {
    GameObject* panel = MakeImageBox(canvas_, "Panel", {0, 0, 200, 200});
    panel->AddComponent<CanvasGroup>();
    auto* animator = panel->AddComponent<Animator>();
    // Shown comes first in the list but needs isShow to be true, so the animator starts in Hidden.
    animator->AddState({"Shown", "isShow", true, {Vec2{500, 100}, std::nullopt, std::nullopt, 1.f}, 0.5f});
    animator->AddState({"Hidden", "", true, {Vec2{-500, 100}, std::nullopt, std::nullopt, 0.f}, 0.5f});
    harness_.Step();
    EXPECT_EQ(animator->CurrentState(), "Hidden");
    EXPECT_EQ(panel->Transform().AnchoredPosition(), (Vec2{-500, 100})) << "the first state is taken at once";

    animator->SetBool("isShow", true);
    // Half of the 0.5 s transition: CurrentState already names the target while the panel is still
    // on its way. The position is checked as a range, so the test holds for a curve as well as a
    // straight line.
    harness_.Wait(0.25);
    EXPECT_EQ(animator->CurrentState(), "Shown");
    EXPECT_TRUE(animator->IsInTransition());
    float halfway = panel->Transform().AnchoredPosition().x;
    EXPECT_GT(halfway, -500);
    EXPECT_LT(halfway, 500);
    // 0.25 + 0.3 = 0.55 s, just past the end of the transition.
    harness_.Wait(0.3);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(panel->Transform().AnchoredPosition(), (Vec2{500, 100}));
    EXPECT_FLOAT_EQ(MustHave<CanvasGroup>(panel).Alpha(), 1);
    EXPECT_TRUE(animator->GetBool("isShow"));
    EXPECT_FALSE(animator->GetBool("unknown"));
}

TEST_F(WidgetsTest, ParticleBurstPlaysOnEnableAndEndsWithItsParticles) {
    GameObject* fx = MakeBox(canvas_, "Fx", {500, 500, 100, 100});
    auto* burst = fx->AddComponent<ParticleBurst>();
    // Adding the component to an active object is enough to start the burst; no frame has run yet.
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_EQ(burst->LiveParticles(), 24u);
    harness_.Step();
    // One draw command for each particle, as the canvas and the Fx box draw nothing themselves.
    EXPECT_EQ(harness_.LastDrawList().Commands().size(), 24u);
    EXPECT_EQ(harness_.Ui().Raycast({550, 550}), nullptr) << "particles take no hits";
    harness_.Wait(burst->GetSettings().lifetime + 0.05);
    EXPECT_FALSE(burst->IsPlaying());
    fx->SetActive(false);
    fx->SetActive(true);
    EXPECT_TRUE(burst->IsPlaying()) << "a pooled effect plays again each time it is taken";
    // The game clock drives it: at time scale 0 the burst holds still.
    harness_.GetWorld().GetTime().SetTimeScale(0);
    harness_.Wait(5);
    EXPECT_TRUE(burst->IsPlaying());
}

struct RichCase {
    const char* text;
    std::vector<TextSpan> spans;
};

TEST(Signal, ARemovedListenerHearsNothingFromTheNextCallOn) {
    Signal<int> signal;
    std::vector<std::string> heard;
    const int first = signal.AddListener([&heard](int v) { heard.push_back("first " + std::to_string(v)); });
    // Declared apart from the call below because the listener needs the id that AddListener has
    // yet to return. It is captured by reference and holds its value by the time of the first
    // Invoke.
    int second = 0;
    second = signal.AddListener([&](int v) {
        heard.push_back("second " + std::to_string(v));
        // Removed while the call runs: both still hear this call, neither the next one.
        signal.RemoveListener(first);
        signal.RemoveListener(second);
    });
    const int third = signal.AddListener([&heard](int v) { heard.push_back("third " + std::to_string(v)); });
    signal.Invoke(1);
    signal.Invoke(2);
    // Invoke(1) reaches all three even though two are removed midway; Invoke(2) reaches the third
    // alone.
    EXPECT_THAT(heard, ElementsAre("first 1", "second 1", "third 1", "third 2"));
    signal.RemoveListener(first);  // an id already removed changes nothing
    EXPECT_EQ(signal.ListenerCount(), 1u);
    signal.RemoveListener(third);
    EXPECT_EQ(signal.ListenerCount(), 0u);
}

TEST(Camera, TurnsScreenPointsIntoCanvasPointsAndBack) {
    Harness harness;  // a 540 x 960 screen shows the 1080 x 1920 canvas at half size
    GameObject* object = GameObject::Create("Main Camera");
    auto* camera = object->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    const struct {
        Vec3 screen;
        Vec3 world;
    } cases[] = {
        {{0, 0, 5}, {0, 0, 5}},
        {{270, 480, -1}, {540, 960, -1}},  // depth passes through
        {{540, 960, 0}, {1080, 1920, 0}},
        {{-10, 1000, 0}, {-20, 2000, 0}},  // off screen maps off canvas
    };
    // Checking both directions shows that they undo each other: 270 x 480 doubles to 540 x 960 and
    // halves back, and points outside the screen are not clamped.
    for (const auto& c : cases) {
        EXPECT_EQ(camera->ScreenToWorldPoint(c.screen), c.world);
        EXPECT_EQ(camera->WorldToScreenPoint(c.world), c.screen);
    }
    object->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr) << "a disabled camera is no main camera";
}

TEST(RichText, ParsesTheSubsetAndLeavesEverythingElseAsWritten) {
    TextSpan plain{"a", false, false, false, {}, 1};
    auto span = [](std::string text) {
        TextSpan s;
        s.text = std::move(text);
        return s;
    };
    TextSpan bold = span("b");
    bold.bold = true;
    TextSpan red = span("r");
    red.has_color = true;
    red.color = Color::Hex(0xff0000);
    TextSpan half_red = span("h");
    half_red.has_color = true;
    // The last two hex digits are alpha: 0x80 is 128 of 255, about 0.5.
    half_red.color = Color::Hex(0x112233, static_cast<float>(0x80) / 255.f);
    TextSpan big = span("big");
    // The cases are parsed with a base size of 40, so size=80 gives 80 / 40 = 2, the same as 200%.
    big.size_scale = 2;
    TextSpan bold_italic = span("bi");
    bold_italic.bold = true;
    bold_italic.italic = true;

    // Tags that cannot be read stay in the text: a colour with a space in it, a closing tag with
    // no opener, an unknown name. Such text remains one span with the words around it. An unclosed
    // bold tag does apply, up to the end of the string.
    const RichCase cases[] = {
        {"a", {plain}},
        {"<b>b</b>", {bold}},
        {"a<color=red>r</color>a", {plain, red, plain}},
        {"<color=#112233 80>h</color>", {span("<color=#112233 80>h</color>")}},
        {"<color=#11223380>h</color>", {half_red}},
        {"<size=80>big</size>", {big}},
        {"<size=200%>big</size>", {big}},
        {"<b><i>bi</i></b>", {bold_italic}},
        {"1 < 2 and </b> stay", {span("1 < 2 and </b> stay")}},
        {"<unknown>a", {span("<unknown>a")}},
        {"<b>unclosed", {[] {
             TextSpan s;
             s.text = "unclosed";
             s.bold = true;
             return s;
         }()}},
    };
    for (const RichCase& c : cases) {
        EXPECT_EQ(ParseRichText(c.text, true, 40), c.spans) << c.text;
    }
    EXPECT_EQ(ParseRichText("<b>x</b>", false).front().text, "<b>x</b>") << "rich text off keeps the markup";
    EXPECT_EQ(StripRichText("<b>Level</b> <color=#ff0000>3</color>"), "Level 3");
}

// Every form a decoder could be tricked by is replaced, a byte at a time, and never read as the
// code point it would spell if its rules were bent.
TEST(Utf8, MalformedFormsAreReplacedNeverDecodedIntoACodePoint) {
    // Malformed input costs one replacement per byte, not one per sequence, so three bad bytes are
    // expected as three of these.
    constexpr char32_t R = U'\uFFFD';
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<char32_t> decoded;
    };
    // Several bad forms would spell something if decoded loosely: C0 80 gives NUL, E0 80 AF gives
    // '/', ED A0 80 gives U+D800 and F4 90 80 80 gives U+110000. A sequence cut short must not
    // swallow what follows: E2 82 and then a gives two replacements and the a.
    const Case cases[] = {
        {"ASCII", "a/", {U'a', U'/'}},
        {"two bytes", "\xC3\xA9", {U'\u00e9'}},
        {"three bytes", "\xE2\x82\xAC", {U'\u20ac'}},
        {"four bytes", "\xF0\x9F\x98\x80", {U'\U0001F600'}},
        {"the last code point", "\xF4\x8F\xBF\xBF", {U'\U0010FFFF'}},
        {"overlong NUL", "\xC0\x80", {R, R}},
        {"overlong '/'", "\xE0\x80\xAF", {R, R, R}},
        {"overlong two-byte form", "\xC1\xBF", {R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
        {"lone continuation",
         "\x80"
         "a",
         {R, U'a'}},
        {"cut short", "\xF0\x9F\x98", {R, R, R}},
        {"cut before ASCII",
         "\xE2\x82"
         "a",
         {R, R, U'a'}},
        {"invalid byte", "a\xFF", {U'a', R}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> decoded;
        // DecodeUtf8 moves offset past what it read, at least one byte even for bad input;
        // otherwise the loop would never end.
        std::size_t offset = 0;
        while (offset < c.bytes.size()) decoded.push_back(DecodeUtf8(c.bytes, offset));
        EXPECT_EQ(decoded, c.decoded) << c.name;
        EXPECT_EQ(offset, c.bytes.size()) << c.name;
    }
    // Writing is held to the same rules: what cannot be encoded becomes the replacement character.
    const struct {
        char32_t code_point;
        const char* bytes;
    } writes[] = {{U'A', "A"},
                  {0xE9, "\xC3\xA9"},
                  {0x1F600, "\xF0\x9F\x98\x80"},
                  {0xD800, "\xEF\xBF\xBD"},
                  {0x110000, "\xEF\xBF\xBD"}};
    // A surrogate and a value past U+10FFFF both come out as EF BF BD, which is U+FFFD in UTF-8.
    for (const auto& w : writes) {
        std::string out;
        AppendUtf8(out, w.code_point);
        EXPECT_EQ(out, w.bytes) << std::hex << static_cast<std::uint32_t>(w.code_point);
    }
    EXPECT_EQ(EmojiFromCodePoints("d800"), "") << "a surrogate names no emoji";
}

// Characters as a reader sees them: the cuts NextGrapheme makes through each text.
TEST(Utf8, CharactersGroupByTheStandard) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> characters;
    };
    // Regional indicators pair up from the left, so three of them make one flag and a single left
    // over. A joiner stays with the character before it but does not bind a letter that follows,
    // so the b starts afresh. Malformed bytes are kept as they are here, one to a character, not
    // replaced.
    const Case cases[] = {
        {"letters", "ab", {"a", "b"}},
        {"combining accent", "e\xCC\x81x", {"e\xCC\x81", "x"}},
        {"CR LF", "a\r\nb", {"a", "\r\n", "b"}},
        {"variation selector", "\xE2\x9D\xA4\xEF\xB8\x8F!", {"\xE2\x9D\xA4\xEF\xB8\x8F", "!"}},
        {"skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"}},
        {"family by joiners",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
         {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"}},
        {"keycap", "1\xEF\xB8\x8F\xE2\x83\xA3", {"1\xEF\xB8\x8F\xE2\x83\xA3"}},
        {"two flags",
         "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",
         {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"}},
        {"three regional indicators",
         "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9",
         {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", "\xF0\x9F\x87\xA9"}},
        {"joiner between letters",
         "a\xE2\x80\x8D"
         "b",
         {"a\xE2\x80\x8D", "b"}},
        {"malformed bytes stand alone", "a\xC0\x80", {"a", "\xC0", "\x80"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> characters;
        for (std::size_t at = 0; at < c.text.size();) {
            const std::size_t end = NextGrapheme(c.text, at);
            // Stops the test if NextGrapheme makes no progress, as the loop would otherwise never
            // end.
            ASSERT_GT(end, at) << c.name;
            characters.push_back(c.text.substr(at, end - at));
            at = end;
        }
        EXPECT_EQ(characters, c.characters) << c.name;
    }
}

TEST(Utf8, EmojiNamesBecomeTheirSequences) {
    // A name is hex code points joined by hyphens, written out in UTF-8: 1f3d6 becomes four bytes
    // and fe0f three.
    EXPECT_EQ(EmojiFromCodePoints("1f3d6-fe0f"), "\xF0\x9F\x8F\x96\xEF\xB8\x8F");
    EXPECT_EQ(EmojiFromCodePoints("1f468-200d-1f469"), "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9");
    EXPECT_EQ(EmojiFromCodePoints("41"), "A");
    EXPECT_EQ(EmojiFromCodePoints("1f3d6-zz"), "");
    EXPECT_EQ(EmojiFromCodePoints("110000"), "") << "past the last code point";
    // Eight bytes, 1 + 2 + 4 + 1, that decode to four code points.
    std::string text = "a\xC3\xA9\xF0\x9F\x98\x80\xFF";
    std::size_t offset = 0;
    std::vector<char32_t> decoded;
    while (offset < text.size()) decoded.push_back(DecodeUtf8(text, offset));
    EXPECT_THAT(decoded, ElementsAre(U'a', U'\u00e9', U'\U0001F600', U'\uFFFD'))
        << "a broken byte is replaced";
    std::string truncated = "\xF0\x9F";
    offset = 0;
    // Only the lead byte is used up, so a further call would start at the 9F that follows.
    EXPECT_EQ(DecodeUtf8(truncated, offset), U'\uFFFD');
    EXPECT_EQ(offset, 1u);
}

}  // namespace
}  // namespace engine
