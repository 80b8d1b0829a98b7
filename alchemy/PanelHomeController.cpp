/*
 * Runs the library panel: it builds the element cards of the library and favourites pages, wires
 * their buttons and keeps both pages in step with the player data in PrefabDatas. InitData fills
 * the pages from that data; later discoveries enter through AddDataUser or AddUserElementData, and
 * new favourites through MoveItemElementInFavorite, which copies a library card and so needs that
 * card to exist. MakeCardActions builds the callbacks behind the buttons, and these lead back into
 * the panel to change the data, the cards and the game's menu. Each page maps an element type to
 * its card, which is how a later change finds it.
 */
#include "alchemy/PanelHomeController.h"

#include <algorithm>
#include <cctype>

#include "alchemy/ElementIconImage.h"
#include "alchemy/GameController.h"
#include "alchemy/ModeCalls.h"
#include "alchemy/Popups.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/RecipeBook.h"
#include "alchemy/TreePage.h"
#include "alchemy/PlayWidgets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_pool.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "kit/LookKit.h"

namespace Little {
namespace {

void ShowObject(engine::GameObject* object, bool show) {
    if (object) object->SetActive(show);
}

std::string UpperCase(std::string text) {
    // toupper needs a value in unsigned char's range; taking each char as unsigned keeps bytes
    // above 127 from arriving as negative numbers.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A count of 3 out of 120 gives "3/120".
std::string Counter(int count, int total) {
    return std::to_string(count) + "/" + std::to_string(total);
}

// A copy of the card template under `parent`, named after its element.
ItemElement* AddCard(ItemElement& prefab, engine::GameObject* parent, const ElementData& element) {
    engine::GameObject* object = engine::Instantiate(prefab.Owner(), parent);
    object->SetActive(true);
    object->SetName(element.name);
    return object->GetComponent<ItemElement>();
}

// Shows the element on its card and wires the card's buttons to the home panel's actions (the
// favourites page's own variants when `fromFavorites`).
void SetUpCard(ItemElement& card, PanelHomeController& home, const PrefabDatas& datas,
               const ElementData& element, bool fromFavorites) {
    const bool isInMenu = datas.datasElementInMenu.Datas.Contains(element.TypeElement);
    // The card takes three of these actions; the two favourite ones reach the popup through
    // showInformation.
    const PanelHomeController::CardActions actions = home.MakeCardActions(element, fromFavorites);
    card.SetUp(element.name, element.icon, actions.showInformation, actions.addToMenu, actions.removeFromMenu,
               isInMenu);
}

}  // namespace

PanelHomeController* PanelHomeController::Instance = nullptr;

// --- ItemElement ---------------------------------------------------------------------------------

void ItemElement::SetUp(const std::string& name, const ElementIcon& spriteIcon, Action actionShowInfomationElement,
                        Action actionAddElementInMenu, Action actionRemoveElementInMenu, bool isInMenu) {
    SetUpActionToButton(std::move(actionShowInfomationElement), std::move(actionAddElementInMenu),
                        std::move(actionRemoveElementInMenu));
    if (ElementIconImage* icon = m_IconImage.Get()) icon->SetIcon(spriteIcon);
    if (engine::Text* text = textName.Get()) text->SetText(name);
    ShowUIBtnElementInMenu(isInMenu);
}

// Stores the actions and adds them as click listeners on top of any already there. Wiring a card
// twice would run both sets on one tap, so existing listeners have to be removed first, as
// PanelFavorite::AddItemToFavorite does.
void ItemElement::SetUpActionToButton(Action actionShowInfomationElement, Action actionAddElementInMenu,
                                      Action actionRemoveElementInMenu) {
    _actionShowInfomationElement = std::move(actionShowInfomationElement);
    _actionAddElementInMenu = std::move(actionAddElementInMenu);
    _actionRemoveElementInMenu = std::move(actionRemoveElementInMenu);
    auto wire = [](const engine::Handle<engine::Button>& button, const Action& action) {
        // An unset button or an empty action is passed over; calling an empty std::function would
        // throw.
        if (engine::Button* found = button.Get(); found && action) found->OnClick().AddListener(action);
    };
    // Wired from the fields, because the parameters have been moved from.
    wire(btnClickShowInfomationElement, _actionShowInfomationElement);
    wire(btnAddElementInMenu, _actionAddElementInMenu);
    wire(btnRemoveElementInMenu, _actionRemoveElementInMenu);
}

void ItemElement::ShowUIBtnElementInMenu(bool isMenu) {
    if (engine::Button* add = btnAddElementInMenu.Get()) add->Owner().SetActive(!isMenu);
    if (engine::Button* remove = btnRemoveElementInMenu.Get()) remove->Owner().SetActive(isMenu);
}

void ItemElement::ShowBalloonRed(bool isShow) {
    ShowObject(BalloonRed.Get(), isShow);
}

// --- PrefabNotication ----------------------------------------------------------------------------

void PrefabNotication::ShowNotication(const std::string& nameElement) {
    // For an element named Water the toast reads "WATER was added to menu".
    kit::ShowToast(UpperCase(nameElement) + " was added to menu");
}

// --- PanelLibrary --------------------------------------------------------------------------------

void PanelLibrary::InitAllItemElementInLibrary(const engine::OrderedMap<TypeElement, TypeElement>& DataElements) {
    PrefabDatas* datas = PrefabDatas::I();
    if (!datas) return;
    // The count comes from the map's size and InitElement leaves it alone, so the cards built
    // below are not counted twice.
    acountElementInLibarry = static_cast<int>(DataElements.Size());
    acountAllElement = static_cast<int>(datas->elementDataAll.Datas.Size());
    ShowTAcountElementInLibary();
    for (const auto& [type, value] : DataElements) {
        if (const ElementData* entry = datas->elementDataAll.Datas.Find(type)) InitElement(*entry, true);
    }
}

// Builds and registers one library card. With isStartGame false the element counts as newly found:
// its card shows the red balloon, and its type is listed so that HideBallonRedInElement can find
// the card again.
void PanelLibrary::InitElement(const ElementData& dataElement, bool isStartGame) {
    PrefabDatas* datas = PrefabDatas::I();
    PanelHomeController* home = panelHomeController.Get();
    if (!prefabItemElement || !transformParent || !datas || !home) return;
    ItemElement* card = AddCard(*prefabItemElement, transformParent.Get(), dataElement);
    const TypeElement type = dataElement.TypeElement;
    if (!isStartGame) {
        typeElementsNew.push_back(type);
        card->ShowBalloonRed(true);
    }
    SetUpCard(*card, *home, *datas, dataElement, false);
    if (!listItemElements.Contains(type)) listItemElements.Insert(type, card);
}

void PanelLibrary::ShowTAcountElementInLibary() {
    if (engine::Text* text = txtAcountElement.Get()) text->SetText(Counter(acountElementInLibarry, acountAllElement));
}

void PanelLibrary::PlusOneElement() {
    ++acountElementInLibarry;
    ShowTAcountElementInLibary();
}

// Visits just the cards marked since the last call, then empties the list, so calling it again
// changes nothing.
void PanelLibrary::HideBallonRedInElement() {
    for (TypeElement type : typeElementsNew) {
        if (const auto* card = listItemElements.Find(type); card && *card) (*card)->ShowBalloonRed(false);
    }
    typeElementsNew.clear();
}

// --- PanelFavorite -------------------------------------------------------------------------------

void PanelFavorite::InitAllItemElementInFavorite(
    const engine::OrderedMap<TypeElement, TypeElement>& ListElementInFavorite) {
    PrefabDatas* datas = PrefabDatas::I();
    if (!datas) return;
    acountElementInFavorite = static_cast<int>(ListElementInFavorite.Size());
    acountAllElement = static_cast<int>(datas->elementDataAll.Datas.Size());
    ShowTAcountElementInLibary();
    for (const auto& [type, value] : ListElementInFavorite) {
        if (const ElementData* entry = datas->elementDataAll.Datas.Find(type)) InitElement(*entry);
    }
}

// The start-up path: the card is made from the prefab, while a favourite marked later is a spawned
// copy of its library card. The count is already set by the caller.
void PanelFavorite::InitElement(const ElementData& dataElement) {
    PrefabDatas* datas = PrefabDatas::I();
    PanelHomeController* home = panelHomeController.Get();
    if (!prefabItemElement || !transformParent || !datas || !home) return;
    ItemElement* card = AddCard(*prefabItemElement, transformParent.Get(), dataElement);
    const TypeElement type = dataElement.TypeElement;
    SetUpCard(*card, *home, *datas, dataElement, true);
    // Keeps AddItemToFavorite from wiring this card a second time, should the pool ever hand it
    // back.
    card->wiredAsFavorite = true;
    listItemElements.InsertOrAssign(type, card);
}

// Adds the card of a newly marked element by copying its library card. The name and icon come with
// the copy, so only the actions, the balloon and the menu buttons need setting.
void PanelFavorite::AddItemToFavorite(TypeElement typeElement, ItemElement& item) {
    if (!transformParent) return;
    ItemElement* copy = engine::Spawn(item, transformParent.Get());
    if (!copy) return;
    // A fresh copy is wired once as a favourites card (its information button makes the paced
    // request and logs "_favorite"); a copy reused from the pool keeps that wiring.
    if (!copy->wiredAsFavorite) {
        // The old listeners go before SetUpActionToButton adds the new ones; any that stayed would
        // run as well, and one tap would act twice.
        for (const auto* button : {&copy->btnClickShowInfomationElement, &copy->btnAddElementInMenu,
                                   &copy->btnRemoveElementInMenu}) {
            if (engine::Button* found = button->Get()) found->OnClick().RemoveAllListeners();
        }
        PrefabDatas* datas = PrefabDatas::I();
        PanelHomeController* home = panelHomeController.Get();
        const ElementData* entry = datas ? datas->elementDataAll.Datas.Find(typeElement) : nullptr;
        if (home && entry) {
            const PanelHomeController::CardActions actions = home->MakeCardActions(*entry, true);
            copy->SetUpActionToButton(actions.showInformation, actions.addToMenu, actions.removeFromMenu);
        }
        copy->wiredAsFavorite = true;
    }
    // The library card may be showing its balloon when it is copied, and a pooled copy may hold an
    // outdated menu state, so both are set on every add.
    copy->ShowBalloonRed(false);
    if (PrefabDatas* datas = PrefabDatas::I())
        copy->ShowUIBtnElementInMenu(datas->datasElementInMenu.Datas.Contains(typeElement));
    ++acountElementInFavorite;
    ShowTAcountElementInLibary();
    listItemElements.InsertOrAssign(typeElement, copy);
}

// Lowers the count without looking the type up, so it must run once per marked element.
// RemoveItemElementInLibrary ensures that by checking the favourites data first.
void PanelFavorite::RemoveItemToFavorite(TypeElement typeElement) {
    --acountElementInFavorite;
    ShowTAcountElementInLibary();
    if (const auto* card = listItemElements.Find(typeElement); card && *card) engine::Despawn(&(*card)->Owner());
    listItemElements.Erase(typeElement);
}

void PanelFavorite::ShowTAcountElementInLibary() {
    if (engine::Text* text = txtAcountElement.Get()) text->SetText(Counter(acountElementInFavorite, acountAllElement));
}

// --- PanelHomeController -------------------------------------------------------------------------

void PanelHomeController::Awake() {
    Instance = this;
}

void PanelHomeController::OnDestroy() {
    // Cleared only while it still points here: if another panel's Awake has run since, that
    // panel's pointer must survive this one's destruction.
    if (Instance == this) Instance = nullptr;
}

void PanelHomeController::OnEnable() {
    ++countShowing_;
    ReloadBanner();
}

void PanelHomeController::OnDisable() {
    // Balloons on newly found elements stay until the panel is hidden, then go together.
    if (PanelLibrary* library = panelLibrary.Get()) library->HideBallonRedInElement();
}

PrefabDatas* PanelHomeController::Datas() const {
    return PrefabDatas::I();
}

// Fills both pages from the player data, which must be loaded by then. Nothing here removes
// earlier cards, so a second call would add a second set.
void PanelHomeController::InitData() {
    PrefabDatas* datas = Datas();
    if (!datas) return;
    if (PanelLibrary* library = panelLibrary.Get()) library->InitAllItemElementInLibrary(datas->dataUser.AllElements);
    if (PanelFavorite* favorite = panelFavorite.Get())
        favorite->InitAllItemElementInFavorite(datas->listElementInFavorite.Datas);
}

void PanelHomeController::AddUserRecipesData(TypeElement typeElement, int index) {
    // Qualified, since the bare name would find this member function instead of the free one that
    // edits the data.
    if (PrefabDatas* datas = Datas()) Little::AddUserRecipesData(datas->dataUser, typeElement, index);
}

// Records a discovery in the user data and gives it a library card with a red balloon. The shown
// count is raised separately because InitElement does not touch it. It goes up unconditionally, so
// pass an element only when it is first found.
void PanelHomeController::AddUserElementData(TypeElement typeElement) {
    PrefabDatas* datas = Datas();
    if (!datas) return;
    PanelLibrary* library = panelLibrary.Get();
    if (library) library->PlusOneElement();
    Little::AddUserElementData(datas->dataUser, typeElement);
    const ElementData* entry = datas->elementDataAll.Datas.Find(typeElement);
    if (library && entry) library->InitElement(*entry, false);
}

void PanelHomeController::AddDataUser(TypeElement typeElement, int index) {
    AddUserRecipesData(typeElement, index);
    AddUserElementData(typeElement);
}

// The library card stays where it is; the favourites page gets a copy. An element that is already
// marked returns early, so a repeated tap neither adds a second card nor raises the count.
void PanelHomeController::MoveItemElementInFavorite(TypeElement typeElement) {
    PrefabDatas* datas = Datas();
    PanelLibrary* library = panelLibrary.Get();
    PanelFavorite* favorite = panelFavorite.Get();
    if (!datas || !library || !favorite) return;
    const auto* card = library->listItemElements.Find(typeElement);
    if (!card || !*card || datas->listElementInFavorite.Datas.Contains(typeElement)) return;
    datas->listElementInFavorite.Datas.Insert(typeElement, typeElement);
    favorite->AddItemToFavorite(typeElement, **card);
    datas->SaveSoon();
}

// Takes the element off the favourites, first in the data and then on the page; the library keeps
// its card. An unmarked element returns early, which keeps the page's count in step with the data.
void PanelHomeController::RemoveItemElementInLibrary(TypeElement typeElement) {
    PrefabDatas* datas = Datas();
    PanelFavorite* favorite = panelFavorite.Get();
    if (!datas || !favorite || !datas->listElementInFavorite.Datas.Contains(typeElement)) return;
    datas->listElementInFavorite.Datas.Erase(typeElement);
    favorite->RemoveItemToFavorite(typeElement);
    datas->SaveSoon();
}

// Updates the card on both pages, whichever was tapped, since one element can have a card on each.
// A page without a card for the type is skipped.
void PanelHomeController::ShowCardsInMenu(TypeElement type, bool inMenu) {
    if (PanelLibrary* library = panelLibrary.Get()) {
        if (const auto* card = library->listItemElements.Find(type); card && *card)
            (*card)->ShowUIBtnElementInMenu(inMenu);
    }
    if (PanelFavorite* favorite = panelFavorite.Get()) {
        if (const auto* card = favorite->listItemElements.Find(type); card && *card)
            (*card)->ShowUIBtnElementInMenu(inMenu);
    }
}

// The callbacks hold a handle to the panel and look it up on each tap, so a tap after the panel is
// gone does nothing. The element data is kept as a raw pointer: pass an entry that outlives the
// card, such as one stored in elementDataAll, not a local copy.
PanelHomeController::CardActions PanelHomeController::MakeCardActions(const ElementData& data, bool fromFavorites) {
    engine::Handle<PanelHomeController> self(this);
    const TypeElement type = data.TypeElement;
    const ElementData* entry = &data;
    CardActions actions;
    actions.addToMenu = [self, type, entry] {
        PanelHomeController* home = self.Get();
        if (!home) return;
        home->ShowNotionAddMenu(entry->name);
        PlayEffect(SoundType::ItemAdded);
        home->ShowCardsInMenu(type, true);
        if (GameController* game = home->gameController.Get()) game->AddElementInMenu(type);
        if (PrefabDatas* datas = home->Datas()) datas->SaveSoon();
    };
    actions.removeFromMenu = [self, type] {
        PanelHomeController* home = self.Get();
        if (!home) return;
        PlayEffect(SoundType::Item_removed);
        home->ShowCardsInMenu(type, false);
        if (GameController* game = home->gameController.Get()) game->RemoveElementInMenu(type);
    };
    actions.addToFavorite = [self, type] {
        PanelHomeController* home = self.Get();
        if (!home) return;
        PlayEffect(SoundType::Button_Favorite);
        HapticLight();
        home->MoveItemElementInFavorite(type);
    };
    actions.removeFromFavorite = [self, type] {
        PanelHomeController* home = self.Get();
        if (!home) return;
        PlayEffect(SoundType::Item_removed);
        home->RemoveItemElementInLibrary(type);
    };
    // Copied while showInformation is still empty, so the lambda below can capture the other four
    // actions by value without holding a copy of itself.
    CardActions pair = actions;
    actions.showInformation = [self, type, entry, fromFavorites, pair] {
        PanelHomeController* home = self.Get();
        if (!home) return;
        if (fromFavorites) PacedInterstitial();
        // An element named Water logs Click_Element_Water_library or Click_Element_Water_favorite.
        LogEvent("Click_Element_" + entry->name + (fromFavorites ? "_favorite" : "_library"));
        TapFeedback();
        PrefabDatas* datas = home->Datas();
        PopupInfomationElement* popup = home->popupInfomationElement.Get();
        if (!datas || !popup) return;
        // Read at the tap and not captured, since both states can change after the card was wired.
        const bool isInMenu = datas->datasElementInMenu.Datas.Contains(type);
        const bool isFavorite = datas->listElementInFavorite.Datas.Contains(type);
        // The same popup serves every card, so its actions are replaced on each opening to act on
        // this element.
        popup->_actionAddElementToMenu = pair.addToMenu;
        popup->_actionRemoveElementToMenu = pair.removeFromMenu;
        popup->_actionAddElementToFavorite = pair.addToFavorite;
        popup->_actionRemoveElementToFavorite = pair.removeFromFavorite;
        const UserRecipesData* recipes = datas->dataUser.DataRecipes.Find(type);
        popup->SetUp(*entry, isInMenu, isFavorite, recipes ? recipes->ListIsRecipes : std::vector<bool>{});
        if (auto* extras = popup->GetComponent<InformationExtras>()) extras->Show(type);
    };
    return actions;
}

void PanelHomeController::OnClickBtnPlay() {
    // The panel's first showing leads to no ad request: countShowing_ is 1 then and reaches 2 on
    // the second. The guide must be done too.
    if (IsDoneTut() && countShowing_ > 1) PacedInterstitial();
    PlayMusic(SoundType::BGInGame);
    if (GameController* game = gameController.Get()) game->Owner().SetActive(true);
    // Hiding the panel also clears the new-element balloons, through OnDisable.
    Owner().SetActive(false);
}

void PanelHomeController::OnClickBtnNextPanel() {
    TapFeedback();
}

void PanelHomeController::OnClickBtnPreviousPanel() {
    TapFeedback();
}

void PanelHomeController::OnClickBtnSetting() {
    TapFeedback();
    if (PopupSetting* setting = popupSetting.Get()) OpenPopup(setting->Owner());
}

void PanelHomeController::ShowPanel() {
    // Activating a hidden panel runs OnEnable, which counts the showing and reloads the banner.
    Owner().SetActive(true);
}

void PanelHomeController::ShowNotionAddMenu(const std::string& nameElemenet) {
    PrefabNotication::ShowNotication(nameElemenet);
}

}  // namespace Little
