#include "kit/ToastView.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/text_measure.h"
#include "platform/engine/world.h"
#include "platform/services/device_services.h"
#include "platform/services/toast.h"
#include "kit/Theme.h"
#include "kit/CardImage.h"
#include "kit/KitLayer.h"
#include "kit/LookKit.h"

namespace kit {
namespace {

constexpr float kPillHeight = 120;
constexpr float kPillPadding = 60;
constexpr float kPillMaxWidth = theme::kCanvasWidth - 2 * theme::kScreenEdge;
// A second line adds a body line's height.
constexpr float kLineHeight = theme::kBody * 1.3f;
constexpr float kIconSize = 72;
constexpr float kIconGap = 18;
constexpr double kLongSeconds = 3.5;

// `line` cut at its start to fit `width`: "…" and as much of its end as fits (whole code points).
std::string CutFront(engine::TextMeasure& measure, const std::string& line, const engine::Text& label, float width) {
    static const std::string kEllipsis = "\u2026";
    for (std::size_t start = 1; start < line.size(); ++start) {
        if ((static_cast<unsigned char>(line[start]) & 0xC0) == 0x80) continue;  // inside a code point
        std::string cut = kEllipsis + line.substr(start);
        if (measure.Width(cut, label.Font(), label.FontSize(), false) <= width) return cut;
    }
    return kEllipsis;
}

}  // namespace

ToastView& ToastView::Ensure() {
    GameObject* layer = KitLayer();
    if (auto* view = layer->GetComponent<ToastView>()) return *view;
    float centre_y = theme::kCanvasHeight * theme::kToastHeightShare;
    GameObject* pill_object =
        Box(layer, "Toast", {theme::kScreenEdge, centre_y - kPillHeight / 2, kPillMaxWidth, kPillHeight});
    auto* pill = pill_object->AddComponent<CardImage>();
    pill->SetColor(theme::kToastBackground);
    pill->SetRadius(kPillHeight / 2);
    pill->SetRaycastTarget(false);
    engine::Text* label = MakeLabel(pill_object, "Label", {kPillPadding / 2, 0, kPillMaxWidth - kPillPadding, kPillHeight},
                                    "", theme::kBody, theme::kToastText);
    label->SetWrap(false);
    label->SetOverflow(engine::Text::Overflow::Ellipsis);
    engine::Text* icon = MakeIcon(pill_object, "Icon", {kPillPadding / 2, (kPillHeight - kIconSize) / 2, kIconSize, kIconSize},
                                  "", kIconSize * 0.8f);
    icon->SetRaycastTarget(false);
    icon->Owner().SetActive(false);
    auto* view = layer->AddComponent<ToastView>();
    view->Wire(pill, label, icon);
    pill_object->SetActive(false);
    return *view;
}

void ToastView::Wire(CardImage* pill, engine::Text* label, engine::Text* icon) {
    pill_ = pill;
    label_ = label;
    icon_ = icon;
}

void ToastView::ShowOwn(std::string text, bool long_duration) {
    own_ = std::move(text);
    own_until_ = GetWorld().GetTime().UnscaledTime() + (long_duration ? kLongSeconds : theme::kToastSeconds);
}

void ToastView::SetIcon(const std::string& text, std::string icon) {
    icon_text_ = text;
    icon_glyph_ = std::move(icon);
    // The same text again with another icon (or none): drawn anew.
    if (text == shown_) Present(text);
}

void ToastView::LateUpdate() {
    std::string message;
    auto* service = dynamic_cast<services::InGameToast*>(services::Devices().toast);
    if (service) {
        std::vector<std::string> visible = service->Visible();
        if (!visible.empty()) message = visible.back();
    } else if (!services::Devices().toast && GetWorld().GetTime().UnscaledTime() < own_until_) {
        message = own_;
    }
    if (message != shown_) Present(message);
}

void ToastView::Present(const std::string& text) {
    shown_ = text;
    CardImage* pill = pill_.Get();
    engine::Text* label = label_.Get();
    if (!pill || !label) return;
    pill->Owner().SetActive(!text.empty());
    if (text.empty()) return;
    engine::Text* icon = icon_.Get();
    const bool withIcon = icon && !icon_glyph_.empty() && text == icon_text_;
    if (icon) {
        icon->Owner().SetActive(withIcon);
        if (withIcon) icon->SetText(icon_glyph_);
    }
    const float iconWidth = withIcon ? kIconSize + kIconGap : 0;
    const float widest = kPillMaxWidth - kPillPadding - iconWidth;
    // The pill hugs its text when the text can be measured. A message is one or two lines (a
    // line break starts the second); one line too wide wraps onto two at its spaces. A line that
    // still does not fit is cut: prose at its end, a line without spaces (a path) at its start,
    // since its end (the file's name) says most.
    float textWidth = widest;
    bool twoLines = text.find('\n') != std::string::npos;
    std::string drawn = text;
    if (engine::TextMeasure* measure = engine::TextMeasure::Active()) {
        const auto width = [&](const std::string& line) {
            return measure->Width(line, label->Font(), label->FontSize(), label->RichText());
        };
        if (!twoLines) {
            const float wanted = width(text);
            twoLines = wanted > widest && text.find(' ') != std::string::npos;
            textWidth = std::min(wanted, widest);
            if (!twoLines && wanted > widest) drawn = CutFront(*measure, text, *label, widest);
        } else {
            const std::size_t cut = text.find('\n');
            std::string lines[2] = {text.substr(0, cut), text.substr(cut + 1)};
            textWidth = 0;
            for (std::string& line : lines) {
                if (width(line) > widest) {
                    line = line.find(' ') == std::string::npos
                               ? CutFront(*measure, line, *label, widest)
                               : engine::FitWithEllipsis(*measure, line, label->Font(), label->FontSize(), widest,
                                                         label->RichText());
                }
                textWidth = std::max(textWidth, std::min(width(line), widest));
            }
            drawn = lines[0] + "\n" + lines[1];
        }
    }
    label->SetText(drawn);
    // Wrapping is the renderer's for one long line; broken lines are placed as they are.
    label->SetWrap(twoLines && drawn.find('\n') == std::string::npos);
    label->SetOverflow(twoLines ? engine::Text::Overflow::Visible : engine::Text::Overflow::Ellipsis);
    const float height = kPillHeight + (twoLines ? kLineHeight : 0);
    const float width = std::clamp(textWidth + iconWidth + kPillPadding, kPillHeight * 2, kPillMaxWidth);
    // The pill's pivot is its centre: it stays centred on its line at 75 % of the height.
    pill->Transform().SetSizeDelta({width, height});
    pill->Transform().SetAnchoredPosition({theme::kCanvasWidth / 2, pill->Transform().AnchoredPosition().y});
    pill->SetRadius(std::min(height, kPillHeight) / 2);
    label->Transform().SetSizeDelta({textWidth, height});
    label->Transform().SetAnchoredPosition({kPillPadding / 2 + iconWidth + textWidth / 2, -height / 2});
    if (icon) icon->Transform().SetAnchoredPosition({kPillPadding / 2 + kIconSize / 2, -height / 2});
}

}  // namespace kit
