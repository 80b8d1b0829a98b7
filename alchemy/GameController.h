#pragma once

#include <vector>

#include "alchemy/ElementData.h"
#include "alchemy/ElementIcon.h"
#include "alchemy/Recipe.h"
#include "alchemy/TypeElement.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ordered_map.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/sequence.h"

namespace engine {
class Button;
class GameObject;
class ScrollSnap;
class Text;
class ToggleGroup;
class Toggle;
}  // namespace engine

namespace Little {

class ButtonCooldown;
class Element;
class ElementHolder;
class ElementMergeFail;
class GodController;
class HintShowGamePlay;
class PanelHomeController;
class PopoupCompleted;
class PopupHint;
class PopupNewElement;
class PrefabDatas;
class SuccessfulMergeElement;

// The Alchemy play screen: sets it up, keeps the paged side menu, decides and performs merges, runs
// the play-screen buttons, and ends the tutorial. One per Alchemy scene.
class GameController final : public engine::Behaviour<GameController> {
  public:
    static inline constexpr int kSlotsPerPage = 12;
    static inline constexpr int kFailedMergesForHint = 7;
    static inline constexpr double kDoubleTapSeconds = 0.2;
    static inline constexpr double kMergeAnnounceSeconds = 0.8;
    static inline constexpr double kMergeEffectSeconds = 1.0;

    static GameController* Instance;

    // Buttons and their widgets.
    engine::Handle<engine::Button> btnMenu;
    engine::Handle<engine::Button> btnHome;
    engine::Handle<engine::Button> btnClearWorkspace;
    engine::Handle<engine::Button> btnSetting;
    engine::Handle<ButtonCooldown> BtnHintOn;
    engine::Handle<engine::Button> btnHintOff;
    engine::Handle<engine::GameObject> balloonRedBtnMenu;

    // Side menu: slot and page templates, the page dots, and what is in the menu now.
    engine::Handle<ElementHolder> elementHolderPrefab;
    engine::Handle<engine::GameObject> _elementPanel;
    engine::Handle<engine::Toggle> togglePrefab;
    engine::Handle<engine::ToggleGroup> _toggleGroup;
    engine::OrderedMap<TypeElement, engine::Handle<ElementHolder>> DictElementInMenu;
    std::vector<engine::Handle<ElementHolder>> ListElementHolder;
    std::vector<engine::Handle<engine::GameObject>> listContent;
    std::vector<engine::Handle<engine::GameObject>> listToggle;
    engine::Handle<engine::ScrollSnap> _scrollSnap;
    engine::Handle<engine::Text> textAcountElemntMenu;
    int acountElemntMenu = 0;
    bool isPlay = false;

    // Workspace and merging.
    engine::Handle<engine::GameObject> transformParentElementMerge;
    std::vector<engine::Handle<Element>> ListElement;
    int numberOfFailedMerges = 0;
    TypeElement typeNewElement = TypeElement::None;
    engine::Handle<engine::GameObject> FxMerge;
    engine::Handle<Little::ElementMergeFail> ElementMergeFail;

    // The other parts of the screen.
    engine::Handle<HintShowGamePlay> hintShowGamePlay;
    engine::Handle<Little::SuccessfulMergeElement> SuccessfulMergeElement;
    engine::Handle<PanelHomeController> panelHomeController;
    engine::Handle<GodController> godController;
    engine::Handle<engine::GameObject> BgClearWorkSpace;
    engine::Handle<PopupNewElement> popupNewElement;
    engine::Handle<PopupHint> popupHint;
    engine::Handle<PopoupCompleted> popoupCompleted;
    engine::Handle<PrefabDatas> _prefabDatas;

    engine::ScrollSnap* ScrollSnap() const;
    // The library button, where a new element's icon flies to.
    engine::GameObject* ButtonMenu() const;

    // Merging (the drop handler of an element asks, then merges).
    bool CanMerge(const Recipe& recipe, const ElementData*& elementData);
    void Merge(Element& element, Element& other, const ElementData& data, const Recipe& recipe);
    void StartMerge(Element& clone, const ElementData& data, const Recipe& recipe);
    void ChageItemListElement(Element* elementAdd, Element* elementRemove1, Element* elementRemove2);
    void ClearAllElementClone();
    // 1: previous menu page; -1: next page; anything else: nothing.
    void FakeScrolling(int horizontal);
    // Elements of `type` taken out of the menu and still on screen, in order of arrival.
    std::vector<Element*> ElementsOnWorkspace() const;

    // The side menu.
    void SpawnElement(const ElementData& data);
    void AddElementInMenu(TypeElement typeElement);
    void RemoveElementInMenu(TypeElement typeElement);
    void ShowTxtAcountElemntMenu(int extraQuantity);

    // Buttons and the hint strip.
    void SetShowBtn(bool isShow);
    void OnClickButtonHintOff(bool isShow);
    void ShowHintInGamePlay(bool isShow, const ElementIcon* spriteElement1 = nullptr,
                            const ElementIcon* spriteElement2 = nullptr,
                            const ElementIcon* spriteElementNew = nullptr);
    void OnClickBtnMenu();
    void OnClickBtnHome();
    void OnClickBtnHint();
    void OnClickClearWorkspace();
    void EndTut();

    // A completed level: its popup, and a fresh level record.
    void Win(int level, const ElementIcon& spriteicon, const ElementIcon& spriteicon1,
             const ElementIcon& spriteicon2);

    // The catalogue entry of an element (null for None or an element the catalogue lacks).
    const ElementData* Entry(TypeElement type) const;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Sequence SetUpMenu();
    engine::Sequence MergeCompletion(engine::Handle<Element> clone, TypeElement result, Recipe recipe,
                                     bool discovered);
    void CountFailure();
    engine::JobHandle mergeCompletion_;
    // Whether the last merge CanMerge let through brought a new element (not only a new recipe).
    bool lastMergeDiscovered_ = false;
};

}  // namespace Little
