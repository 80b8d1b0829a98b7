/*
 * Builds the two settings rows, each a label on the left and a button on the right whose caption
 * names the stored choice. A press writes the next choice through the setters of
 * kit/Accessibility.h and rewrites that caption at once. A small component on the text size button
 * rereads both choices when it is enabled and when the text step counter moves.
 */
#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "kit/Accessibility.h"
#include "kit/LookKit.h"

namespace kit {
namespace {

constexpr float kRowGap = 16;
constexpr float kChoiceWidth = 288;

// Finds the caption by the child name "Label"; a null button, or one without such a child, is left
// as it is.
void ShowChoice(engine::Button* button, const char* text) {
    if (!button) return;
    if (engine::GameObject* label = button->Owner().Find("Label")) {
        if (auto* shown = label->GetComponent<engine::Text>()) shown->SetText(text);
    }
}

const char* OnOff(bool on) {
    return on ? "On" : "Off";
}

// Keeps the two buttons showing what is stored: the screen may have been built, or the step
// changed, elsewhere (another screen of the same run, a test, a later settings screen).
class AccessChoices final : public engine::Behaviour<AccessChoices> {
  public:
    engine::Handle<engine::Button> text_size;
    engine::Handle<engine::Button> less_motion;

    void Show() {
        version_ = TextStepVersion();
        ShowChoice(text_size.Get(), TextStepName(CurrentTextStep()));
        ShowChoice(less_motion.Get(), OnOff(LessMotion()));
    }

  protected:
    void OnEnable() override { Show(); }
    void LateUpdate() override {
        if (version_ != TextStepVersion()) Show();
    }

  private:
    // Below the counter's first value of 0, so a component that has shown nothing yet counts as
    // out of date.
    int version_ = -1;
};

}  // namespace

AccessRows MakeAccessRows(GameObject* parent, TopRect area, const theme::Palette& palette, float label_size,
                          engine::Color label_color) {
    const float row = area.h / 2;
    // An 800 by 200 area gives rows of 100, a choice of min(288, 400) = 288 and a label of 800 -
    // 288 - 16 = 496.
    const float choice_w = std::min(kChoiceWidth, area.w / 2);
    const float choice_h = std::min(theme::kButtonHeight, row - kRowGap);
    const float label_w = area.w - choice_w - kRowGap;
    AccessRows rows;
    const char* names[] = {"Text size", "Less motion"};
    const char* objects[] = {"TextSize", "LessMotion"};
    // Points into `rows`, so the loop fills its fields; the three arrays must keep the same order.
    engine::Button** buttons[] = {&rows.text_size, &rows.less_motion};
    for (int i = 0; i < 2; ++i) {
        const float top = area.y + static_cast<float>(i) * row;
        MakeLabel(parent, std::string(objects[i]) + "Label", {area.x, top, label_w, row}, names[i], label_size,
                  label_color, true)
            ->SetAlignment(engine::TextAnchor::MiddleLeft);
        *buttons[i] = MakeButton(parent, objects[i], {area.x + area.w - choice_w, top + (row - choice_h) / 2,
                                                      choice_w, choice_h},
                                 "", palette, ButtonStyle::Secondary);
    }
    auto* choices = rows.text_size->Owner().AddComponent<AccessChoices>();
    choices->text_size = rows.text_size;
    choices->less_motion = rows.less_motion;
    // The buttons were made with empty captions, and a Show before the handles were set would have
    // found no button to fill.
    choices->Show();
    engine::Handle<engine::Button> size_handle(rows.text_size);
    rows.text_size->OnClick().AddListener([size_handle] {
        // Wraps after the last step: from Largest, (2 + 1) % 3 = 0 is AsNow. The 3 must match the
        // number of steps.
        const TextStep next = static_cast<TextStep>((static_cast<int>(CurrentTextStep()) + 1) % 3);
        SetTextStep(next);
        ShowChoice(size_handle.Get(), TextStepName(next));
    });
    engine::Handle<engine::Button> motion_handle(rows.less_motion);
    rows.less_motion->OnClick().AddListener([motion_handle] {
        const bool on = !LessMotion();
        SetLessMotion(on);
        ShowChoice(motion_handle.Get(), OnOff(on));
    });
    return rows;
}

}  // namespace kit
