#pragma once

#include <array>
#include <memory>
#include <string>

#include "alchemy/LibraryQuery.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Button;
class GameObject;
class Text;
class TextField;
}  // namespace engine

namespace Little {

class ItemElement;
class PanelFavorite;
class PanelLibrary;

// Search, sort and filter over the library and favourites pages: the cards the query and the
// filter leave out are hidden, the rest stand in the chosen order, each page says how many it
// shows, and every card of an element with nothing more to find wears the "finished" mark. It
// follows the pages by itself (a new card, a found recipe, a favourite) while the panel is open.
class LibraryBrowser final : public engine::Behaviour<LibraryBrowser> {
  public:
    engine::Handle<PanelLibrary> library;
    engine::Handle<PanelFavorite> favorite;
    engine::Handle<engine::TextField> search;
    engine::Handle<engine::Text> sortLabel;
    std::array<engine::Handle<engine::Button>, 3> chips;  // All, Finished, Recipes left
    engine::Handle<engine::Text> shownAll;
    engine::Handle<engine::Text> shownFavorites;

    LibraryFilter Filter() const { return filter_; }
    LibrarySort Sort() const { return sort_; }
    void SetFilter(LibraryFilter filter);
    void ToggleSort();
    void Refresh();

  protected:
    void OnEnable() override;
    void LateUpdate() override;

  private:
    const RecipeUses* Uses();
    // The signature of what the pages show from: changes when a card comes or goes or a recipe is found.
    long long Signature() const;

    LibraryFilter filter_ = LibraryFilter::All;
    LibrarySort sort_ = LibrarySort::Discovery;
    std::shared_ptr<const RecipeUses> uses_;
    long long signature_ = -1;
    std::string query_;
};

// The small "finished" mark in the corner of a card or a menu slot: made under `owner` once,
// then shown or hidden.
void ShowFinishedMark(engine::GameObject& owner, bool finished);

// The "N shown" lines under the counters, the search row and the chips on the library panel
// `root`, between the tabs and the card grids.
LibraryBrowser* BuildLibraryBrowser(engine::GameObject* root, PanelLibrary* library, PanelFavorite* favorite);

}  // namespace Little
