#pragma once

#include <functional>
#include <string>
#include <vector>

#include "alchemy/ElementData.h"
#include "alchemy/TypeElement.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ordered_map.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Little {

class ElementIconImage;
class GameController;
class PanelFavorite;
class PanelHomeController;
class PanelLibrary;
class PopupInfomationElement;
class PopupSetting;
class PrefabDatas;

using Action = std::function<void()>;

// One element card of the library or favourites page.
class ItemElement final : public engine::Behaviour<ItemElement> {
  public:
    engine::Handle<ElementIconImage> m_IconImage;
    engine::Handle<engine::Text> textName;
    engine::Handle<engine::Button> btnClickShowInfomationElement;
    engine::Handle<engine::Button> btnAddElementInMenu;
    engine::Handle<engine::Button> btnRemoveElementInMenu;
    Action _actionShowInfomationElement;
    Action _actionAddElementInMenu;
    Action _actionRemoveElementInMenu;
    engine::Handle<engine::GameObject> BalloonRed;
    // Set once a favourites card has its own actions (a pooled copy of a library card gets them once).
    bool wiredAsFavorite = false;

    void SetUp(const std::string& name, const ElementIcon& spriteIcon, Action actionShowInfomationElement,
               Action actionAddElementInMenu, Action actionRemoveElementInMenu, bool isInMenu);
    void SetUpActionToButton(Action actionShowInfomationElement, Action actionAddElementInMenu,
                             Action actionRemoveElementInMenu);
    void ShowUIBtnElementInMenu(bool isMenu);
    void ShowBalloonRed(bool isShow);
};

// The "AIR was added to menu" toast: the kit's one toast, over every popup and ad.
class PrefabNotication {
  public:
    static void ShowNotication(const std::string& nameElement);
};

// The library page: a card for every discovered element, in discovery order.
class PanelLibrary final : public engine::Behaviour<PanelLibrary> {
  public:
    engine::Handle<ItemElement> prefabItemElement;
    engine::Handle<engine::GameObject> transformParent;
    engine::Handle<GameController> gameController;
    engine::Handle<PanelHomeController> panelHomeController;
    engine::OrderedMap<TypeElement, engine::Handle<ItemElement>> listItemElements;
    engine::Handle<engine::Text> txtAcountElement;
    int acountElementInLibarry = 0;
    int acountAllElement = 0;
    std::vector<TypeElement> typeElementsNew;

    void InitAllItemElementInLibrary(const engine::OrderedMap<TypeElement, TypeElement>& DataElements);
    void InitElement(const ElementData& dataElement, bool isStartGame);
    void ShowTAcountElementInLibary();
    void PlusOneElement();
    void HideBallonRedInElement();
};

// The favourites page: cards for the marked elements, pooled copies of the library cards.
class PanelFavorite final : public engine::Behaviour<PanelFavorite> {
  public:
    engine::Handle<ItemElement> prefabItemElement;
    engine::Handle<engine::GameObject> transformParent;
    engine::Handle<GameController> gameController;
    engine::Handle<PanelHomeController> panelHomeController;
    engine::OrderedMap<TypeElement, engine::Handle<ItemElement>> listItemElements;
    engine::Handle<engine::Text> txtAcountElement;
    int acountElementInFavorite = 0;
    int acountAllElement = 0;

    void InitAllItemElementInFavorite(const engine::OrderedMap<TypeElement, TypeElement>& ListElementInFavorite);
    void InitElement(const ElementData& dataElement);
    void AddItemToFavorite(TypeElement typeElement, ItemElement& item);
    void RemoveItemToFavorite(TypeElement typeElement);
    void ShowTAcountElementInLibary();
};

// The library panel of the Alchemy scene: the library and favourites pages, the information popup
// they open, and the way back to the play screen.
class PanelHomeController final : public engine::Behaviour<PanelHomeController> {
  public:
    static PanelHomeController* Instance;

    engine::Handle<GameController> gameController;
    engine::Handle<PanelLibrary> panelLibrary;
    engine::Handle<PanelFavorite> panelFavorite;
    engine::Handle<PopupInfomationElement> popupInfomationElement;
    engine::Handle<PopupSetting> popupSetting;

    int CountShowing() const { return countShowing_; }

    void InitData();
    void AddUserRecipesData(TypeElement typeElement, int index);
    void AddUserElementData(TypeElement typeElement);
    void AddDataUser(TypeElement typeElement, int index);
    void MoveItemElementInFavorite(TypeElement typeElement);
    void RemoveItemElementInLibrary(TypeElement typeElement);
    void OnClickBtnPlay();
    void OnClickBtnNextPanel();
    void OnClickBtnPreviousPanel();
    void OnClickBtnSetting();
    void ShowPanel();
    void ShowNotionAddMenu(const std::string& nameElemenet);

    // The five actions of a card, bound to its element: add to / remove from the menu, add to /
    // remove from the favourites, and show the information popup.
    struct CardActions {
        Action addToMenu;
        Action removeFromMenu;
        Action addToFavorite;
        Action removeFromFavorite;
        Action showInformation;
    };
    CardActions MakeCardActions(const ElementData& data, bool fromFavorites);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    PrefabDatas* Datas() const;
    // The card of `type` on the other page, switched to the in-menu state or out of it.
    void ShowCardsInMenu(TypeElement type, bool inMenu);
    int countShowing_ = 0;
};

}  // namespace Little
