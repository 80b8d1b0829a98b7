#pragma once

#include <memory>

#include "alchemy/LibraryQuery.h"
#include "alchemy/TypeElement.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Little {

class GameController;
class PopupInfomationElement;

// The finished dot on the play screen's menu slots: an element with nothing more to find with it
// wears a small accent dot in its slot's corner (the library's "finished" pill, at slot size).
// Follows the menu and the found recipes while the play screen runs.
class FinishedMarks final : public engine::Behaviour<FinishedMarks> {
  public:
    engine::Handle<GameController> game;

  protected:
    void LateUpdate() override;

  private:
    std::shared_ptr<const RecipeUses> uses_;
    long long signature_ = -1;
};

// The information popup's "3 of 7 recipes found" line and its finished pill, made on its card.
struct UsesFoundView {
    engine::Handle<engine::Text> count;
    engine::Handle<engine::GameObject> finished;
};
UsesFoundView BuildUsesFoundView(PopupInfomationElement& popup);
void ShowUsesFound(const UsesFoundView& view, TypeElement element);

// How many recipes the player has found in all, for watchers that redraw when it changes.
long long FoundRecipeCount();

}  // namespace Little
