/*
 * Keeps the cards of two pages in step with a search text, a filter chip and a sort order.
 * BuildLibraryBrowser makes the widgets and wires their taps to ToggleSort and SetFilter, which
 * change one setting and call Refresh. LateUpdate calls Refresh too, when the typed text or the
 * signature differs from the last one recorded. Refresh then sends both pages through ApplyToPage,
 * which asks ShownCards for the answer and applies it to the card objects. ShowFinishedMark works
 * on a single object and needs no browser.
 */
#include "alchemy/LibraryBrowser.h"

#include <unordered_set>
#include <vector>

#include "alchemy/AlchemySceneParts.h"
#include "alchemy/ModeCalls.h"
#include "alchemy/PanelHomeController.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/WhatIsLeft.h"
#include "kit/LookKit.h"
#include "kit/SearchField.h"
#include "kit/Theme.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/text_field.h"

namespace Little {
namespace {

using engine::GameObject;
using SceneParts::P;

// Index i here, in kChipFilters and in the browser's chips array means the same chip, so a change
// of order must be made in all three.
constexpr const char* kChipLabels[] = {"All", "Finished", "Recipes left"};
constexpr LibraryFilter kChipFilters[] = {LibraryFilter::All, LibraryFilter::Finished, LibraryFilter::RecipesLeft};

void ShowChip(engine::Button* chip, bool selected) {
    if (!chip) return;
    if (auto* face = chip->Owner().GetComponent<engine::Image>()) face->SetColor(selected ? P.primary : P.secondary);
    GameObject* label = chip->Owner().Find("Label");
    if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr)
        text->SetColor(selected ? P.primary_text : P.secondary_text);
}

std::string ShownText(std::size_t count) {
    return std::to_string(count) + " shown";
}

// One page: hides what is left out, orders the rest, marks the finished, and returns how many show.
template <class Page>
std::size_t ApplyToPage(Page& page, const PrefabDatas& datas, const RecipeUses& uses, const NameQuery& query,
                        LibraryFilter filter, LibrarySort sort) {
    // ShownCards takes its input as discovery order, so the order in which the page's list is
    // walked is what "Found order" shows.
    std::vector<TypeElement> order;
    order.reserve(page.listItemElements.Size());
    for (const auto& [type, card] : page.listItemElements) {
        if (card) order.push_back(type);
    }
    const std::vector<TypeElement> shown =
        ShownCards(order, datas.elementDataAll, uses, datas.dataUser, query, filter, sort);
    // A set for the membership test below, so that each card is not searched for in the whole
    // shown list.
    const std::unordered_set<TypeElement> visible(shown.begin(), shown.end());
    for (const auto& [type, card] : page.listItemElements) {
        ItemElement* item = card.Get();
        if (!item) continue;
        item->Owner().SetActive(visible.count(type) > 0);
        // The mark is set on hidden cards as well, so it is already right when a later query
        // brings them back.
        const bool finished = CountUsesFound(uses, datas.dataUser, type).Finished();
        if (engine::Button* back = item->btnClickShowInfomationElement.Get()) ShowFinishedMark(back->Owner(), finished);
    }
    // Only shown cards get an index, counted from 0: with cards A, B, C, D and shown = D, B, card
    // D goes to 0 and B to 1. Hidden cards are not given one, since they are inactive.
    int index = 0;
    for (TypeElement type : shown) {
        if (const auto* card = page.listItemElements.Find(type); card && *card) (*card)->Owner().SetSiblingIndex(index++);
    }
    return shown.size();
}

}  // namespace

void ShowFinishedMark(GameObject& owner, bool finished) {
    // The child's name is how a later call finds the mark again; renaming it in only one place
    // would add a new pill on every call with finished true.
    GameObject* mark = owner.Find("Finished");
    // An owner that was never finished gets no mark at all, which spares most cards the extra
    // objects.
    if (!mark && !finished) return;
    if (!mark) {
        // A pill in the top-left corner, in the accent colour: small, but its word reads at caption size.
        constexpr float kWidth = 150;
        constexpr float kHeight = 48;
        engine::Image* pill = kit::MakePanel(&owner, "Finished", {0, 0, kWidth, kHeight}, P.accent, kHeight / 2, false);
        // Neither the pill nor its label takes touches, so a tap on that corner still reaches the
        // button beneath.
        pill->SetRaycastTarget(false);
        engine::Text* label =
            kit::MakeLabel(&pill->Owner(), "Label", {0, 0, kWidth, kHeight}, "finished", theme::kMinTextSize,
                           P.primary_text, true);
        label->SetRaycastTarget(false);
        mark = &pill->Owner();
    }
    mark->SetActive(finished);
}

const RecipeUses* LibraryBrowser::Uses() {
    PrefabDatas* datas = PrefabDatas::I();
    if (!datas) return nullptr;
    // Built at the first call that finds the catalogue, then kept as long as the browser; later
    // changes to the catalogue's recipes would not show in it.
    if (!uses_) uses_ = std::make_shared<const RecipeUses>(datas->elementDataAll);
    return uses_.get();
}

// Packs three counts into one number to compare. With 120 library cards, 5 favourites and 340
// found recipes it is 120 + 5,000 + 340,000,000 = 340,005,120. The counts stay apart while each
// page holds fewer than 1000 cards.
long long LibraryBrowser::Signature() const {
    long long signature = 0;
    if (const PanelLibrary* page = library.Get()) signature += static_cast<long long>(page->listItemElements.Size());
    if (const PanelFavorite* page = favorite.Get())
        signature += 1000 * static_cast<long long>(page->listItemElements.Size());
    return signature + 1'000'000 * FoundRecipeCount();
}

void LibraryBrowser::OnEnable() {
    Refresh();
}

void LibraryBrowser::LateUpdate() {
    const engine::TextField* field = search.Get();
    // Without a search field the text is compared with itself, so only the signature can cause a
    // refresh.
    const std::string& typed = field ? field->GetText() : query_;
    if (typed != query_ || Signature() != signature_) Refresh();
}

void LibraryBrowser::SetFilter(LibraryFilter filter) {
    filter_ = filter;
    for (std::size_t i = 0; i < chips.size(); ++i) ShowChip(chips[i].Get(), kChipFilters[i] == filter);
    Refresh();
}

void LibraryBrowser::ToggleSort() {
    sort_ = sort_ == LibrarySort::Discovery ? LibrarySort::AToZ : LibrarySort::Discovery;
    if (engine::Text* label = sortLabel.Get()) label->SetText(sort_ == LibrarySort::AToZ ? "A to Z" : "Found order");
    Refresh();
}

void LibraryBrowser::Refresh() {
    PrefabDatas* datas = PrefabDatas::I();
    const RecipeUses* uses = Uses();
    // Leaving here keeps the old signature_, so LateUpdate goes on trying while the signature
    // differs from it.
    if (!datas || !uses) return;
    // The text and signature are recorded before the pages are touched; without this LateUpdate
    // would refresh every frame.
    if (const engine::TextField* field = search.Get()) query_ = field->GetText();
    signature_ = Signature();
    const NameQuery query(query_);
    if (PanelLibrary* page = library.Get()) {
        const std::size_t count = ApplyToPage(*page, *datas, *uses, query, filter_, sort_);
        if (engine::Text* text = shownAll.Get()) text->SetText(ShownText(count));
    }
    if (PanelFavorite* page = favorite.Get()) {
        const std::size_t count = ApplyToPage(*page, *datas, *uses, query, filter_, sort_);
        if (engine::Text* text = shownFavorites.Get()) text->SetText(ShownText(count));
    }
}

LibraryBrowser* BuildLibraryBrowser(GameObject* root, PanelLibrary* library, PanelFavorite* favorite) {
    auto* browser = root->AddComponent<LibraryBrowser>();
    browser->library = library;
    browser->favorite = favorite;
    constexpr float kLeft = theme::kScreenEdge;
    constexpr float kWidth = theme::kCanvasWidth - 2 * theme::kScreenEdge;
    // Both captions start empty and get their "N shown" text from the first Refresh that has data.
    browser->shownAll = kit::MakeCaption(root, "ShownAll", {kLeft, 374, 480, 44}, "", P.panel_text);
    browser->shownFavorites = kit::MakeCaption(root, "ShownFavorites", {552, 374, 480, 44}, "", P.panel_text);

    // The search row sits high on the panel, so a phone's on-screen keyboard leaves it and the
    // first cards in view.
    constexpr float kSortWidth = 300;
    constexpr float kRowTop = 430;
    // The field ends 16 before the sort button: it stops at kLeft + kWidth - 316, and the button
    // starts at kLeft + kWidth - 300.
    browser->search = kit::MakeSearchField(root, "Search", {kLeft, kRowTop, kWidth - kSortWidth - 16, theme::kMinTouch},
                                           "Search elements", P);
    engine::Button* sort = SceneParts::MakeSecondaryButton(
        root, "Sort", {kLeft + kWidth - kSortWidth, kRowTop, kSortWidth, theme::kButtonHeight}, "Found order");
    if (GameObject* label = sort->Owner().Find("Label")) {
        browser->sortLabel = label->GetComponent<engine::Text>();
        if (engine::Text* text = browser->sortLabel.Get()) text->SetFontSize(theme::kBody);
    }
    // The listeners hold a handle, not the raw pointer, and check what it gives at each tap before
    // calling the browser.
    engine::Handle<LibraryBrowser> handle(browser);
    sort->OnClick().AddListener([handle] {
        TapFeedback();
        if (LibraryBrowser* b = handle.Get()) b->ToggleSort();
    });

    // The chips: all, finished, with recipes left; widths follow their words.
    constexpr float kChipWidths[] = {200, 320, 432};
    constexpr float kChipTop = kRowTop + theme::kMinTouch + 14;
    // Each chip starts 16 after the one before it: at kLeft, kLeft + 216 and kLeft + 552, the last
    // ending at kLeft + 984.
    float x = kLeft;
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Button* chip = SceneParts::MakeSecondaryButton(
            root, std::string("Filter") + (i == 0 ? "All" : i == 1 ? "Finished" : "Left"),
            {x, kChipTop, kChipWidths[i], theme::kButtonHeight}, kChipLabels[i]);
        if (GameObject* label = chip->Owner().Find("Label")) {
            if (auto* text = label->GetComponent<engine::Text>()) text->SetFontSize(theme::kBody);
        }
        const LibraryFilter filter = kChipFilters[i];
        chip->OnClick().AddListener([handle, filter] {
            TapFeedback();
            if (LibraryBrowser* b = handle.Get()) b->SetFilter(filter);
        });
        browser->chips[i] = chip;
        x += kChipWidths[i] + 16;
    }
    // Matches the starting value of filter_. SetFilter is not needed here, as the other two chips
    // are made in the unselected style.
    ShowChip(browser->chips[0].Get(), true);
    return browser;
}

}  // namespace Little
