/*
 * Checks text editing first as a bare TextEdit driven by direct calls, then as a TextField on a
 * canvas driven through the input feed. Caret and anchor are byte offsets into UTF-8 text, while
 * moves, deletions and the length limit go by whole characters. The widget tests share a fixture
 * that builds one field and records its notifications. Typing by path also gives the field the
 * focus, and input that is queued needs a frame to run before its effect is read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/clipboard.h"
#include "platform/engine/ui/script.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/text_edit.h"
#include "platform/engine/ui/text_field.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"

namespace engine {
namespace {

// --- The editing model -----------------------------------------------------------------------

TEST(TextEditTest, EditsMoveAndSelectByWholeCharacters) {
    // Eleven bytes, 4 + 3 + 4. Deleting by code point would take only the woman and leave the man
    // and the joiner behind.
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9";  // man ZWJ woman: one
    const std::string wave_tone = "\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD";          // wave + skin tone
    struct Case {
        const char* what;
        std::string start;
        std::function<void(TextEdit&)> act;
        std::string text;
        std::size_t caret;
        std::size_t anchor;
    };
    // The offsets show the byte counting. In "abcd" two shift+lefts leave the caret at 2 and the
    // anchor at 4, so typing X replaces "cd" and both end at 3. In "café" the last letter fills
    // bytes 3 and 4, so shift+left moves the caret from 5 to 3. In "xéy" offset 2 lies between the
    // two bytes of é, so the caret goes back to 1.
    const std::vector<Case> cases = {
        {"typing goes in at the caret", "ac", [](TextEdit& e) { e.MoveLeft(false); e.Insert("b"); }, "abc", 2, 2},
        {"backspace takes the character before", "abc", [](TextEdit& e) { e.DeleteBackward(); }, "ab", 2, 2},
        {"delete takes the character after", "abc", [](TextEdit& e) { e.MoveHome(false); e.DeleteForward(); }, "bc", 0, 0},
        {"backspace at the start does nothing", "abc", [](TextEdit& e) { e.MoveHome(false); e.DeleteBackward(); }, "abc", 0, 0},
        {"shift+left selects, typing replaces it", "abcd",
         [](TextEdit& e) { e.MoveLeft(true); e.MoveLeft(true); e.Insert("X"); }, "abX", 3, 3},
        {"left without shift collapses a selection to its start", "abcd",
         [](TextEdit& e) { e.MoveLeft(true); e.MoveLeft(true); e.MoveLeft(false); }, "abcd", 2, 2},
        {"right without shift collapses to its end", "abcd",
         [](TextEdit& e) { e.MoveHome(false); e.MoveEnd(true); e.MoveRight(false); }, "abcd", 4, 4},
        {"shift+home selects back to the start", "abcd", [](TextEdit& e) { e.MoveHome(true); }, "abcd", 0, 4},
        {"select all then backspace empties", "abcd", [](TextEdit& e) { e.SelectAll(); e.DeleteBackward(); }, "", 0, 0},
        {"line breaks and tabs are left out", "", [](TextEdit& e) { e.Insert("a\nb\tc"); }, "abc", 3, 3},
        {"a joined emoji is one character", "a" + family,
         [](TextEdit& e) { e.DeleteBackward(); }, "a", 1, 1},
        {"a skin tone goes with its hand", wave_tone + "b",
         [](TextEdit& e) { e.MoveHome(false); e.MoveRight(false); e.DeleteForward(); }, wave_tone, 8, 8},
        {"accented letters are whole code points", "caf\xC3\xA9",
         [](TextEdit& e) { e.MoveLeft(true); }, "caf\xC3\xA9", 3, 5},
        {"a caret placed inside a character snaps back", "x\xC3\xA9y", [](TextEdit& e) { e.MoveTo(2, false); }, "x\xC3\xA9y", 1, 1},
    };
    // SetText leaves the caret at the end, which the cases that begin with a backspace or a
    // shift+left rely on.
    for (const Case& c : cases) {
        TextEdit edit;
        edit.SetText(c.start);
        c.act(edit);
        EXPECT_EQ(edit.Text(), c.text) << c.what;
        EXPECT_EQ(edit.Caret(), c.caret) << c.what;
        EXPECT_EQ(edit.Anchor(), c.anchor) << c.what;
    }
}

// The limit counts characters, not bytes: "abc" and two é make five characters in seven bytes, and
// the third é is dropped while the rest of the insert stands.
TEST(TextEditTest, AMaximumLengthCutsWhatIsTypedNotWhatIsThere) {
    TextEdit edit;
    edit.SetMaxCharacters(5);
    edit.SetText("abc");
    edit.Insert("\xC3\xA9\xC3\xA9\xC3\xA9");  // three characters, room for two
    EXPECT_EQ(edit.Text(), "abc\xC3\xA9\xC3\xA9");
    EXPECT_FALSE(edit.Insert("z"));
    edit.SelectAll();
    EXPECT_TRUE(edit.Insert("zz")) << "typing over a selection frees its room";
    EXPECT_EQ(edit.Text(), "zz");
}

// --- The widget, through the input feed ----------------------------------------------------------

class TextFieldTest : public ::testing::Test {
  protected:
    // The field starts without the focus, so a test can look at it idle. The second box has no
    // text field and gives taps a place that takes the focus away.
    TextFieldTest() {
        GameObject* canvas = MakeCanvas();
        GameObject* object = MakeBox(canvas, "Search", {100, 1500, 880, 144});
        field_ = &AddTextField(*object);
        field_->SetPlaceholder("Search");
        field_->OnValueChanged().AddListener([this](const std::string& value) { changes_.push_back(value); });
        field_->OnSubmit().AddListener([this](const std::string& value) { submitted_ = value; });
        MakeImageBox(canvas, "Elsewhere", {100, 200, 400, 400});
        harness_.Step();
    }
    UiSystem& Ui() { return harness_.Ui(); }
    // Reads the label on screen rather than the field's value; the two differ while a composition
    // is open.
    std::string Shown() { return MustHave<Text>(harness_.Find("Canvas/Search/View/Text")).GetText(); }
    // Tests read the result straight after this call, with no frame of their own. The parameter is
    // written engine::Key because this method's name hides the enum inside the class; Key::Left
    // still works, as a name before :: is never taken for a function.
    void Key(engine::Key key, std::uint8_t mods = kModNone) { harness_.Auto().PressKey(key, mods); }

    Harness harness_;
    TextField* field_ = nullptr;
    std::vector<std::string> changes_;
    std::string submitted_;
};

TEST_F(TextFieldTest, ATapFocusesTypingEditsAndATapElsewhereLetsGo) {
    EXPECT_TRUE(Must(harness_.Find("Canvas/Search/Placeholder")).ActiveSelf());
    EXPECT_FALSE(Ui().TextInputRect()) << "no text input before a field has the focus";
    ASSERT_TRUE(harness_.Auto().Type("Canvas/Search", "stean"));
    EXPECT_TRUE(field_->IsFocused());
    // Stops the test if there is no rectangle, since the next line dereferences it. The field is
    // 880 canvas units wide, which is 440 pixels on the harness's default half-size screen.
    ASSERT_TRUE(Ui().TextInputRect());
    EXPECT_GT(Ui().TextInputRect()->w, 400) << "the platform is told where the field is (pixels)";
    Key(Key::Backspace);
    Ui().QueueTextInput("m");
    harness_.Frames(1);
    EXPECT_EQ(field_->GetText(), "steam");
    EXPECT_EQ(Shown(), "steam");
    EXPECT_FALSE(Must(harness_.Find("Canvas/Search/Placeholder")).ActiveSelf());
    // The typed word arrives as one change, not one per letter; the backspace and the queued "m"
    // add one each.
    EXPECT_EQ(changes_, (std::vector<std::string>{"stean", "stea", "steam"}));
    Key(Key::Return);
    EXPECT_EQ(submitted_, "steam");
    // Keys the field takes are not the game's; once it lets go they are again.
    Key(static_cast<engine::Key>('q'));
    EXPECT_FALSE(Ui().KeyDown(static_cast<engine::Key>('q')));
    ASSERT_TRUE(harness_.Tap("Canvas/Elsewhere"));
    EXPECT_FALSE(field_->IsFocused());
    EXPECT_FALSE(Ui().TextInputRect());
    Ui().QueueKeyDown(static_cast<engine::Key>('q'));
    harness_.Frames(1);
    EXPECT_TRUE(Ui().KeyDown(static_cast<engine::Key>('q')));
    EXPECT_EQ(field_->GetText(), "steam") << "text typed with no focus goes nowhere";
}

TEST_F(TextFieldTest, KeyboardSelectionCutCopyAndPasteGoThroughTheClipboard) {
    ASSERT_TRUE(harness_.Auto().Type("Canvas/Search", "fire water"));
    // Typing left the caret at 10, the end; five steps back put it at 5 with the anchor still at
    // 10, which selects "water".
    for (int i = 0; i < 5; ++i) Key(Key::Left, kModShift);
    EXPECT_EQ(field_->Edit().Selected(), "water");
    EXPECT_TRUE(Must(harness_.Find("Canvas/Search/View/Selection")).ActiveSelf());
    Key(static_cast<engine::Key>('c'), kModCtrl);
    EXPECT_EQ(Clipboard::Active().GetText(), "water");
    // Home without shift drops the selection, so the paste goes in at offset 0 and replaces
    // nothing.
    Key(Key::Home);
    Key(static_cast<engine::Key>('v'), kModCtrl);
    EXPECT_EQ(field_->GetText(), "waterfire water");
    Key(static_cast<engine::Key>('a'), kModCtrl);
    Key(static_cast<engine::Key>('x'), kModCtrl);
    EXPECT_EQ(field_->GetText(), "");
    EXPECT_EQ(Clipboard::Active().GetText(), "waterfire water");
    Clipboard::Active().SetText("line one\nline two");
    Key(static_cast<engine::Key>('v'), kModCtrl);
    EXPECT_EQ(field_->GetText(), "line oneline two") << "a pasted line break does not split the field";
    Key(Key::Escape);
    EXPECT_FALSE(field_->IsFocused());
}

TEST_F(TextFieldTest, ACompositionShowsAtTheCaretUntilTheInputMethodCommits) {
    ASSERT_TRUE(harness_.Auto().Type("Canvas/Search", "ab"));
    Key(Key::Left);
    Ui().QueueTextComposition("\xE3\x81\x8B", 1);  // か, still being composed
    harness_.Frames(1);
    // The literal is split because a hex escape takes in every hex digit after it, and the b would
    // be read as part of the last one.
    EXPECT_EQ(Shown(), "a\xE3\x81\x8B" "b");
    EXPECT_EQ(field_->GetText(), "ab") << "a composition is not yet text";
    EXPECT_TRUE(Must(harness_.Find("Canvas/Search/View/Underline")).ActiveSelf());
    Key(Key::Backspace);
    EXPECT_EQ(field_->GetText(), "ab") << "while composing, editing keys are the input method's";
    // The open composition is ended first; the chosen character then goes in as ordinary typing at
    // the same caret, between a and b.
    Ui().QueueTextComposition("", 0);
    Ui().QueueTextInput("\xE6\xB2\xB3");  // 河 chosen
    harness_.Frames(1);
    EXPECT_EQ(field_->GetText(), "a\xE6\xB2\xB3" "b");
    EXPECT_EQ(Shown(), field_->GetText());
    EXPECT_FALSE(Must(harness_.Find("Canvas/Search/View/Underline")).ActiveSelf());
}

TEST_F(TextFieldTest, TheClearButtonShowsWithTextEmptiesItAndKeepsTheFocus) {
    EXPECT_FALSE(Must(harness_.Find("Canvas/Search/Clear")).ActiveSelf());
    ASSERT_TRUE(harness_.Auto().Type("Canvas/Search", "lava"));
    GameObject& clear = Must(harness_.Find("Canvas/Search/Clear"));
    EXPECT_TRUE(clear.ActiveSelf());
    EXPECT_GE(clear.Transform().WorldRect().w, 144) << "a finger's target";
    ASSERT_TRUE(harness_.Tap("Canvas/Search/Clear"));
    EXPECT_EQ(field_->GetText(), "");
    EXPECT_EQ(changes_.back(), "");
    EXPECT_TRUE(field_->IsFocused()) << "clearing is for typing again";
    EXPECT_FALSE(clear.ActiveSelf());
}

TEST_F(TextFieldTest, APressPutsTheCaretAtTheNearestCharacter) {
    ASSERT_TRUE(harness_.Auto().Type("Canvas/Search", "abcdefgh"));
    const Rect text_rect = Must(harness_.Find("Canvas/Search/View/Text")).Transform().WorldRect();
    // Between "abcd" and "efgh": the press lands on the offset of the fourth boundary.
    const float x = text_rect.x + field_->OffsetX(4) + 1;
    // TapAt takes screen pixels, so the canvas point is converted first. The extra 1 puts it just
    // right of the boundary at offset 4, nearer to that than to the one at 5.
    harness_.Auto().TapAt(Ui().CanvasToScreen({x, text_rect.Center().y}));
    EXPECT_EQ(field_->Edit().Caret(), 4u);
    // Two units in from the left edge is still nearer to the start of the "a" than to its end.
    harness_.Auto().TapAt(Ui().CanvasToScreen({text_rect.x + 2, text_rect.Center().y}));
    EXPECT_EQ(field_->Edit().Caret(), 0u);
}

TEST_F(TextFieldTest, ALongLineScrollsSoTheCaretStaysInView) {
    const std::string line(80, 'w');
    ASSERT_TRUE(harness_.Auto().Type("Canvas/Search", line));
    const Rect view = Must(harness_.Find("Canvas/Search/View")).Transform().WorldRect();
    auto caret_x = [this] { return Must(harness_.Find("Canvas/Search/View/Caret")).Transform().WorldRect().x; };
    // Without this the bounds below could hold in a field that never scrolled.
    EXPECT_GT(field_->OffsetX(line.size()), view.w) << "the line is wider than the field";
    EXPECT_GE(caret_x(), view.x);
    EXPECT_LE(caret_x(), view.x + view.w);
    Key(Key::Home);
    EXPECT_NEAR(caret_x(), view.x, 1) << "back at the start, the line scrolls back";
    Key(Key::End);
    EXPECT_LE(caret_x(), view.x + view.w);
    EXPECT_GT(caret_x(), view.x + view.w / 2);
}

TEST_F(TextFieldTest, ScriptsTypeIntoAFieldAndPressKeysWithModifiers) {
    // Home and four shift+rights select "salt", and delete leaves " water". Ctrl+a and ctrl+c copy
    // that, end drops the selection, and ctrl+v appends the copy, giving " water water".
    ScriptResult result = RunScript(harness_.Auto(), R"(
        type Canvas/Search "salt water"
        key home
        key shift+right
        key shift+right
        key shift+right
        key shift+right
        key delete
        key ctrl+a
        key ctrl+c
        key end
        key ctrl+v
    )");
    ASSERT_TRUE(result.ok) << result.line << ": " << result.error;
    EXPECT_EQ(field_->GetText(), " water water");
    ScriptResult refused = RunScript(harness_.Auto(), "type Canvas/Elsewhere \"x\"");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("nothing takes typing"), std::string::npos) << refused.error;
}

}  // namespace
}  // namespace engine
