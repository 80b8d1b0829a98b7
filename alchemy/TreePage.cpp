/*
 * Adds two things to the information popup: the count of recipes found and a page that draws how
 * an element is made. BuildInformationExtras builds the widgets once, and Show then points them at
 * another element and brings the recipe pages forward. Each ShowTree(true) plans and draws the
 * tree afresh, so it follows the player's data as it stands at that moment. MeasureTree turns the
 * plan's row counts into sizes, and TreeMetrics turns rows and columns into points, with y running
 * down from the content's top edge.
 */
#include "alchemy/TreePage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "alchemy/AlchemySceneParts.h"
#include "alchemy/ElementIconImage.h"
#include "alchemy/ModeCalls.h"
#include "alchemy/Popups.h"
#include "alchemy/PrefabDatas.h"
#include "kit/LookKit.h"
#include "kit/Theme.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"

namespace Little {
namespace {

using engine::GameObject;
using kit::TopRect;
using SceneParts::P;

// The tree page covers the card from under the close button to the menu and favourite buttons.
constexpr TopRect kPageRect{24, 180, theme::kPopupWidth - 48, 840};
constexpr float kPad = 24;
constexpr float kMaxCell = 216;
constexpr float kMaxIcon = 120;
constexpr float kNameHeight = 44;
constexpr float kRowGap = 56;
constexpr float kLineWidth = 6;

// Counts of nodes per row.
std::vector<int> RowCounts(const ElementTree& tree) {
    // A node's row indexes counts unchecked, so it must lie from 0 to rows - 1.
    std::vector<int> counts(static_cast<std::size_t>(tree.rows), 0);
    for (const TreeNode& node : tree.nodes) ++counts[static_cast<std::size_t>(node.row)];
    return counts;
}

// Hangs a piece from the parent's top-left corner by its centre. The centre is given with y down
// and negated here, so 100 below the top becomes -100. The middle pivot lets a line be turned
// about its own centre.
GameObject* TopLeftPiece(GameObject* parent, const std::string& name, float centerX, float centerY, engine::Vec2 size) {
    GameObject* object = GameObject::Create(name, parent);
    engine::RectTransform& rect = object->Transform();
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({centerX, -centerY});
    rect.SetSizeDelta(size);
    return object;
}

}  // namespace

// Spreads a row evenly about the page's middle: two nodes land half a cell to either side, three
// at minus one, zero and plus one cell. The halving is done in float so that an even count keeps
// its half. The middle comes from kPageRect, so the metrics have to be measured for that same
// width, as DrawTree does.
float TreeMetrics::x(int column, int count) const {
    const float middle = kPageRect.w / 2;
    return middle + (static_cast<float>(column) - static_cast<float>(count - 1) / 2) * cell;
}

float TreeMetrics::top(int row) const {
    return kPad + static_cast<float>(row) * rowHeight;
}

// With room to spare a cell is 216 wide, the icon 120 and a row 120 + 44 + 56 = 220 high. When a
// row is too wide, its cells share what the padding leaves, and the icon shrinks once a cell is
// under about 171. No gap follows the last row: three rows give 48 + 660 - 56 = 652.
TreeMetrics MeasureTree(const ElementTree& tree, float pageWidth) {
    TreeMetrics metrics;
    const int widest = std::max(1, tree.widest);
    metrics.cell = std::min(kMaxCell, (pageWidth - 2 * kPad) / static_cast<float>(widest));
    metrics.icon = std::min(kMaxIcon, metrics.cell * 0.7f);
    metrics.rowHeight = metrics.icon + kNameHeight + kRowGap;
    metrics.contentHeight = 2 * kPad + static_cast<float>(std::max(0, tree.rows)) * metrics.rowHeight - kRowGap;
    return metrics;
}

// Nothing is drawn here, so Tree() keeps the former plan until the tree is next opened.
void InformationExtras::Show(TypeElement type) {
    shown = type;
    ShowUsesFound(usesFound, type);
    ShowTree(false);
}

bool InformationExtras::TreeShown() const {
    const GameObject* page = treePage.Get();
    return page && page->ActiveSelf();
}

void InformationExtras::ShowTree(bool show) {
    if (show) DrawTree();
    if (GameObject* page = treePage.Get()) page->SetActive(show);
    // The big icon would peek out above the page; the tree shows the element on its top row.
    if (GameObject* icon = bigIcon.Get()) icon->SetActive(!show);
    // The label names the page the next press brings, not the one in view.
    if (engine::Text* label = toggleLabel.Get()) label->SetText(show ? "Recipes" : "Tree");
}

void InformationExtras::DrawTree() {
    PrefabDatas* datas = PrefabDatas::I();
    GameObject* page = treePage.Get();
    if (!datas || !page) return;
    tree_ = BuildElementTree(datas->elementDataAll, datas->dataUser, shown);
    // A fresh content each time: the old one goes whole (renamed, so a look-up never finds it).
    if (GameObject* old = treeContent.Get()) {
        old->SetName("Old");
        engine::Destroy(old);
    }
    // The name has to match the one BuildInformationExtras gives the view.
    GameObject* view = page->Find("View");
    if (!view) return;
    const TreeMetrics m = MeasureTree(tree_, kPageRect.w);
    GameObject* content = GameObject::Create("Content", view);
    content->Transform().SetAnchors({0, 1}, {1, 1});
    content->Transform().SetPivot({0.5f, 1});
    content->Transform().SetAnchoredPosition({0, 0});
    content->Transform().SetSizeDelta({0, m.contentHeight});
    treeContent = content;
    if (engine::ScrollRect* scroll = treeScroll.Get()) {
        scroll->SetContent(content);
        scroll->SetNormalizedPosition({0, 1});
    }

    const std::vector<int> counts = RowCounts(tree_);
    auto centre = [&](const TreeNode& node) {
        return engine::Vec2{m.x(node.column, counts[static_cast<std::size_t>(node.row)]), m.top(node.row)};
    };
    auto name = [&](const TreeNode& node) -> std::string {
        if (!node.known) return "?";
        const ElementData* entry = datas->elementDataAll.Datas.Find(node.type);
        return entry ? entry->name : "?";
    };
    // Lines first, under the icons: from the bottom of a made element to the top of each part.
    for (const TreeNode& node : tree_.nodes) {
        const engine::Vec2 from = centre(node) + engine::Vec2{0, m.icon + kNameHeight};
        for (int part : node.parts) {
            const TreeNode& below = tree_.nodes[static_cast<std::size_t>(part)];
            const engine::Vec2 to = centre(below);
            const float dx = to.x - from.x;
            const float dy = to.y - from.y;
            // A line is a flat bar as long as the distance, centred halfway and then turned. With
            // full-size cells, a lone first-row node over a row of two starts its lines at y 24 +
            // 164 = 188 and ends them at 244. For the right-hand part dx is 108 and dy 56, so the
            // length is about 122 and the turn about -27 degrees.
            const float length = std::sqrt(dx * dx + dy * dy);
            GameObject* line = TopLeftPiece(content, "Line:" + name(node) + ">" + name(below), (from.x + to.x) / 2,
                                            (from.y + to.y) / 2, {length, kLineWidth});
            // Top-left space runs y down; the transform turns with y up.
            line->Transform().SetLocalRotationZ(std::atan2(-dy, dx) * 180.0f / 3.14159265f);
            auto* image = line->AddComponent<engine::Image>();
            engine::Color ink = P.accent;
            ink.a = 0.7f;
            image->SetColor(ink);
            image->SetRaycastTarget(false);
        }
    }
    for (const TreeNode& node : tree_.nodes) {
        const engine::Vec2 at = centre(node);
        // TopLeftPiece wants the centre, while at.y is the cell's top; for a 120 icon the shift is
        // 164 / 2 = 82.
        GameObject* cell = TopLeftPiece(content, node.known ? name(node) : "Unknown", at.x,
                                        at.y + (m.icon + kNameHeight) / 2, {m.cell, m.icon + kNameHeight});
        const TopRect iconRect{(m.cell - m.icon) / 2, 0, m.icon, m.icon};
        if (node.known) {
            ElementIconImage* icon = SceneParts::MakeElementIcon(cell, "Icon", iconRect);
            if (const ElementData* entry = datas->elementDataAll.Datas.Find(node.type)) icon->SetIcon(entry->icon);
        } else {
            engine::Image* disc = kit::MakePanel(cell, "Icon", iconRect, P.secondary, m.icon / 2, false);
            disc->SetRaycastTarget(false);
            kit::MakeLabel(&disc->Owner(), "Mark", {0, 0, m.icon, m.icon}, "?", theme::kHeading, P.secondary_text, true);
        }
        kit::MakeCaption(cell, "Name", {0, m.icon, m.cell, kNameHeight}, name(node), P.panel_text);
    }
}

InformationExtras* BuildInformationExtras(PopupInfomationElement& popup) {
    auto* extras = popup.Owner().AddComponent<InformationExtras>();
    extras->usesFound = BuildUsesFoundView(popup);
    GameObject* card = popup.imageIcon ? popup.imageIcon->Owner().Parent() : nullptr;
    // Without a card the page and button are not built. Their handles stay empty, which ShowTree
    // passes over.
    if (!card) return extras;

    engine::Image* page = kit::MakePanel(card, "Tree", kPageRect, P.workspace, theme::kCardRadius, false);
    page->SetRaycastTarget(true);  // the recipe pages under it take no presses
    GameObject* view = kit::Box(&page->Owner(), "View", {0, 0, kPageRect.w, kPageRect.h});
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->SetAxes(false, true);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    extras->treePage = &page->Owner();
    if (popup.imageIcon) extras->bigIcon = &popup.imageIcon->Owner();
    extras->treeScroll = scroll;
    page->Owner().SetActive(false);

    engine::Button* toggle =
        SceneParts::MakeSecondaryButton(card, "TreeButton", {24, 24, 240, theme::kButtonHeight}, "Tree");
    if (GameObject* label = toggle->Owner().Find("Label")) extras->toggleLabel = label->GetComponent<engine::Text>();
    // The listener holds a handle, not a pointer, so a press after the extras are gone switches
    // nothing.
    engine::Handle<InformationExtras> handle(extras);
    toggle->OnClick().AddListener([handle] {
        TapFeedback();
        if (InformationExtras* e = handle.Get()) e->ShowTree(!e->TreeShown());
    });
    return extras;
}

}  // namespace Little
