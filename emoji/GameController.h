#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "emoji/PairData.h"
#include "emoji/TypeEmoji.h"
#include "emoji/TypeMenu.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"
#include "platform/engine/ui/textures.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class Image;
class ParticleBurst;
class ScrollSnap;
}  // namespace engine

namespace services {
struct Image;
}

namespace Emoji {

class Element;
class ElementHolder;
class ElementMergeFail;
class HintShowGamePlay;
class PanelLibrary;
class PopoupCompleted;
class PopupHint;
class PopupNewElement;
class PopupSetting;
class SuccessfulMergeElement;
class ToggleRow;
class TuTController;
class UIBgClearWorkspace;
class UINewCatergory;
struct Recipe;

// The Emoji play screen: runs the scene's start-up in its fixed order, builds the menu of base
// emojis in category pages with one toggle per page, owns the screen's buttons, and decides and
// runs merges (with the download of the mixed picture).
class GameController final : public engine::Behaviour<GameController> {
  public:
    using TypeMenu = Emoji::TypeMenu;

    static GameController* Instance;

    // Scene settings.
    engine::Handle<engine::Camera> cam;
    engine::Handle<engine::Button> btnHome;
    engine::Handle<engine::Button> btnClearWorkspace;
    // The surprise pair's button; hidden with the others while the tutorial runs.
    engine::Handle<engine::Button> btnSurprise;
    engine::Handle<engine::Button> btnSetting;
    engine::Handle<engine::GameObject> BtnHintOn;  // the counting-down hint button (issue of hints)
    engine::Handle<engine::Button> btnHintOff;
    engine::Handle<engine::Button> btnMenu;
    engine::Handle<ElementHolder> elementHolderTemplate;
    engine::Handle<engine::GameObject> m_ContainerAnimal;
    engine::Handle<engine::GameObject> m_ContainerFood;
    engine::Handle<engine::GameObject> m_ContainerSpecial;
    engine::Handle<engine::GameObject> m_ContainerEmoji;
    engine::Handle<engine::GameObject> transformParentElementMerge;
    engine::Handle<Emoji::SuccessfulMergeElement> SuccessfulMergeElement;
    std::vector<engine::Handle<ElementHolder>> ListElementHolder;
    std::unordered_map<Emoji::TypeEmoji, engine::Handle<ElementHolder>> DictElementHolder;
    engine::Handle<engine::GameObject> BgClearWorkSpace;
    std::vector<engine::Handle<Element>> ListElement;
    engine::Handle<Emoji::PopoupCompleted> PopoupCompleted;
    engine::Handle<PopupNewElement> popupNewElement;
    engine::Handle<engine::GameObject> popupHint;
    int numberOfFailedMerges = 0;
    engine::Handle<engine::GameObject> balloonRedBtnMenu;
    engine::Handle<Emoji::TuTController> TuTController;
    engine::Handle<engine::ParticleBurst> FxMerge;
    std::vector<engine::Handle<engine::Button>> ListTogges;
    // How a toggle is drawn: [0] not selected, [1] selected.
    std::array<engine::Color, 2> spritesTogge{};
    // The row that holds the toggles: it scrolls when more are shown than fit, and is kept on the
    // selected page's toggle and on a toggle that has just appeared.
    engine::Handle<Emoji::ToggleRow> toggleRow;
    engine::Handle<engine::GameObject> hintShowGamePlay;
    engine::Handle<PopupSetting> settingPopup;
    engine::Handle<Emoji::PanelLibrary> panelLibrary;
    engine::Handle<Emoji::ElementMergeFail> ElementMergeFail;
    // Where the refusal's floating pictures go: over the workspace's pieces, in the same frame.
    engine::Handle<engine::GameObject> transformParentMergeFail;
    std::vector<engine::Handle<engine::GameObject>> balloonReds;
    engine::Handle<engine::GameObject> newCatergoryPageTemplate;
    engine::Handle<engine::ScrollSnap> _scrollSnap;
    std::string _emojiDataJson;
    // A menu piece held still: opens the mixes of its emoji (set by the scene).
    std::function<void(Emoji::TypeEmoji)> onLongPressPiece;

    engine::ScrollSnap* ScrollSnap() const;
    const PairData& Data() const { return _data; }
    bool HasPicture(Emoji::TypeEmoji leftEmoji, Emoji::TypeEmoji rightEmoji) const {
        return _data.HasPicture(leftEmoji, rightEmoji);
    }

    void InitElementInMenu(int currentLevel);
    void SpawnElement(TypeMenu typeMenu, Emoji::TypeEmoji typeEmoji, const std::string& spriteIcon,
                      engine::GameObject* parent);
    void SpawnNewCatergory(bool isUnlocked, int index);
    void ToggleOnClick(int index);
    void UpdateToggleUI(int previousIndex);
    void FakeScrolling(int horizontal);
    void Resset();
    void SetShowBtn(bool isShow);
    void OnClickButtonHintOff(bool isShow);
    // The strip takes the picture's texture (and releases it when it is hidden or shows another).
    void ShowHintInGamePlay(bool isShow, const std::string& spriteElement1, const std::string& spriteElement2,
                            engine::Sprite spriteElementNew);
    // Opens the hint popup in its asking state.
    void ShowPopupHint();
    void ChageItemListElement(Element* elementRemove1, Element* elementRemove2);
    void ClearAllElementClone();

    void OnClickBtnHome();
    void OnClickClearWorkspace();
    void OnClickBtnHint();
    void OnClickBtnMenu();
    void SettingOnClick();

    bool CanLoadEmojiTexture(Emoji::TypeEmoji leftEmoji, Emoji::TypeEmoji rightEmoji, std::string& url) const;
    bool CanLoadEmojiTexture(std::string_view leftEmoji, std::string_view rightEmoji, std::string& url) const;
    // Records a made emoji from the PNG file of its picture; target first.
    void AddDataEmojiMerge(std::vector<std::uint8_t> pngBytes, Emoji::TypeEmoji emoji1, Emoji::TypeEmoji emoji2);

    // The merge decision: true when the pair is new and has a picture (the merge then runs).
    // Otherwise `sprEmojiNew` is the pair's earlier picture (the caller shows it and releases it),
    // or invalid.
    bool CanMerge(Element& element1, Element& element2, engine::Sprite& sprEmojiNew);
    void AddItemInLibrary(const std::shared_ptr<const services::Image>& picture, Emoji::TypeEmoji emoji1,
                          Emoji::TypeEmoji emoji2);
    void Win(int level, engine::Sprite s0, engine::Sprite s1, engine::Sprite s2);
    // Ends the tutorial (its own issue builds what happens then).
    void EndTut();

    // Merges running now (their pictures still on the way).
    int MergesInFlight() const { return mergesInFlight_; }
    // Whether the pair, either way round, is being merged now: it is not made yet, but it is taken.
    bool PairInFlight(Emoji::TypeEmoji emoji1, Emoji::TypeEmoji emoji2) const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Sequence StartUp();
    engine::Sequence MergeEmoji(std::string url, engine::Handle<Element> elemnt1, engine::Handle<Element> elemnt2);
    void AddCategoryPage(bool isUnlocked, int index);
    void DrawToggle(int index, bool selected);

    PairData _data;
    int _previousIndex = 0;
    int mergesInFlight_ = 0;
    // The pairs of the running merges, smaller emoji first: one download and one count per pair.
    std::vector<std::pair<Emoji::TypeEmoji, Emoji::TypeEmoji>> pairsInFlight_;
};

}  // namespace Emoji
