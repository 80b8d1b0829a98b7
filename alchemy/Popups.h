#pragma once

#include <functional>
#include <string>
#include <vector>

#include "alchemy/ElementData.h"
#include "alchemy/Recipe.h"
#include "alchemy/TypeElement.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Button;
class GameObject;
class ScrollSnap;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine

class PanelRating;

namespace Little {

class ElementIconImage;

// The element popups are modal: the medium rectangle ad shows while one is open, and the banner comes
// back when it closes.
class ModalAds final : public engine::Behaviour<ModalAds> {
  protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Announces the result of a successful merge with its two ingredients; its okay flies the result into
// the library button and advances the level bar.
class PopupNewElement final : public engine::Behaviour<PopupNewElement> {
  public:
    static inline constexpr const char* kHeadingDiscovery = "New discovery!";
    static inline constexpr const char* kHeadingRecipe = "New recipe!";

    // "New discovery!" for a first find, "New recipe!" for a new way to a known element.
    engine::Handle<engine::Text> textHeading;
    engine::Handle<engine::Text> textNameNewElement;
    engine::Handle<ElementIconImage> iconNewElement;
    engine::Handle<ElementIconImage> iconReclipId1;
    engine::Handle<ElementIconImage> iconReclipId2;
    engine::Handle<engine::Button> btnOkay;
    engine::Handle<engine::GameObject> transformParentIcon;

    // `discovered`: the element reached the library with this merge (else only its recipe is new).
    void Show(TypeElement typeElement, const Recipe& recipe, bool discovered = true);
    void OnClickBtnOkay();

  protected:
    void Awake() override;

  private:
    void Hide();
};

// One page of the information popup: the two ingredients of one found recipe.
class ItemRicpe final : public engine::Behaviour<ItemRicpe> {
  public:
    engine::Handle<ElementIconImage> imageIcon1;
    engine::Handle<engine::Text> txtName1;
    engine::Handle<ElementIconImage> imageIcon2;
    engine::Handle<engine::Text> txtName2;
    void ShowUI(const ElementIcon& icon1, const std::string& name1, const ElementIcon& icon2,
                const std::string& name2);
};

// An element opened from a library or favourites card: its picture and name, menu and favourite
// switches, and one page per recipe the player has found.
class PopupInfomationElement final : public engine::Behaviour<PopupInfomationElement> {
  public:
    using Action = std::function<void()>;

    engine::Handle<ElementIconImage> imageIcon;
    engine::Handle<engine::Text> txtNameElement;
    // Over the recipe pages: what they are, or that the element is one nobody makes.
    engine::Handle<engine::Text> txtRecipes;
    engine::Handle<engine::Button> btnFavorite;
    engine::Handle<engine::Button> btnRemoveFavorite;
    engine::Handle<engine::Button> btnAddToMenu;
    engine::Handle<engine::Button> btnRemoveToMenu;
    engine::Handle<engine::Button> btnBack;
    Action _actionAddElementToMenu;
    Action _actionRemoveElementToMenu;
    Action _actionAddElementToFavorite;
    Action _actionRemoveElementToFavorite;
    engine::Handle<engine::ScrollSnap> scrollSnap;
    engine::Handle<engine::GameObject> _ricpePrefab;
    engine::Handle<engine::Toggle> _togglePrefab;
    engine::Handle<engine::ToggleGroup> _toggleGroup;
    engine::Handle<engine::GameObject> uiScrollView;
    std::vector<engine::Handle<engine::GameObject>> listItemRecpe;
    std::vector<engine::Handle<engine::GameObject>> listToggle;

    void SetUpActionElementToMenu(Action actionAddElementToMenu, Action actionRemoveElementToMenu);
    void SetUpActionElementToFavorite(Action actionAddElementToFavorite, Action actionRemoveElementToFavorite);
    void SetUp(const ElementData& elementData, bool isMenu, bool isFavorite, const std::vector<bool>& isRecipes);
    void ShowUIButtonFavorite(bool isFavorite);
    void ShowUIButtonMenu(bool isMenu);
    void ShowListRecipe(const std::vector<bool>& isRecipes, TypeElement typeElement);
    void OnClickBack();
    void OnClickNextScrollView();
    void OnClickPreviouScrollView();

  protected:
    void Awake() override;

  private:
    void SelectDot(int page);
};

// A completed level with the three elements that filled the bar.
class PopoupCompleted final : public engine::Behaviour<PopoupCompleted> {
  public:
    engine::Handle<ElementIconImage> iconsElement;
    engine::Handle<ElementIconImage> iconsElement1;
    engine::Handle<ElementIconImage> iconsElement2;
    engine::Handle<engine::Text> txtLevel;
    engine::Handle<engine::Button> btnContinue;
    engine::Handle<::PanelRating> _panelRating;

    void Show(const ElementIcon& spriteicon, const ElementIcon& spriteicon1, const ElementIcon& spriteicon2,
              int level);
    void OnClickBtnContinue();

  protected:
    void Awake() override;
};

// Opens and closes a popup object with the popup motion (scale in over the dim, shrink out).
void OpenPopup(engine::GameObject& popup);
void ClosePopup(engine::GameObject& popup);

}  // namespace Little
