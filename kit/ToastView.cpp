#include "kit/ToastView.h"

#include <algorithm>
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
    auto* view = layer->AddComponent<ToastView>();
    view->Wire(pill, label);
    pill_object->SetActive(false);
    return *view;
}

void ToastView::Wire(CardImage* pill, engine::Text* label) {
    pill_ = pill;
    label_ = label;
}

void ToastView::ShowOwn(std::string text) {
    own_ = std::move(text);
    own_until_ = GetWorld().GetTime().UnscaledTime() + theme::kToastSeconds;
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
    label->SetText(text);
    // The pill hugs its text when the text can be measured.
    float width = kPillMaxWidth;
    if (engine::TextMeasure* measure = engine::TextMeasure::Active()) {
        float text_width = measure->Width(text, label->Font(), label->FontSize(), label->RichText());
        width = std::clamp(text_width + 2 * kPillPadding, kPillHeight * 2, kPillMaxWidth);
    }
    pill->Transform().SetSizeDelta({width, kPillHeight});
    pill->Transform().SetAnchoredPosition({theme::kCanvasWidth / 2, pill->Transform().AnchoredPosition().y});
    label->Transform().SetSizeDelta({width - kPillPadding, kPillHeight});
    label->Transform().SetAnchoredPosition({width / 2, -kPillHeight / 2});
}

}  // namespace kit
