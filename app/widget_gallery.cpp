/*
 * Builds a screen of sample widgets for a 1080 by 1920 canvas, with the listeners that make them
 * react. BuildWidgetGallery creates the root and calls one builder per section, and the builders
 * place widgets by rectangles through Box, Label and MakeButton. Creation order matters, as later
 * siblings draw over earlier ones. Listeners hold handles and test them at each call, so a widget
 * that has gone is skipped. Small behaviours add spinning, dragging, dropping and an overlay with
 * a hole. Object names must stay stable, since scripts and the Find calls here look widgets up by
 * them.
 */
#include "app/widget_gallery.h"

#include "app/kit_gallery.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/animator.h"
#include "platform/engine/ui/audio.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/mesh_graphic.h"
#include "platform/engine/ui/particle_burst.h"
#include "platform/engine/ui/pointer_events.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/textures.h"
#include "platform/engine/ui/utf8.h"
#include "platform/engine/ui/wav.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

// Some of these colours are repeated by value further down: kBlue as bytes in CheckerSprite, kTeal
// in the title's colour tag and kCoral as the end colour of the burst. A change here does not
// reach those places.
constexpr Color kInk = Color::Hex(0x3b2f2f);
constexpr Color kPaper = Color::Hex(0xfaecd6);
constexpr Color kCoral = Color::Hex(0xf26b5b);
constexpr Color kTeal = Color::Hex(0x2a9d8f);
constexpr Color kGold = Color::Hex(0xf4a261);
constexpr Color kBlue = Color::Hex(0x457b9d);
constexpr Color kPlum = Color::Hex(0x8e5572);

// Places a child by a rectangle measured from the parent's (0, 0) corner. The anchored position is
// the rectangle's centre, which relies on the pivot staying in the middle: {30, 1270, 400, 130}
// becomes size 400 by 130 at (230, 1335). In nested boxes the numbers start again from the inner
// parent's corner.
GameObject* Box(GameObject* parent, const std::string& name, Rect rect) {
    GameObject* box = GameObject::Create(name, parent);
    box->Transform().SetAnchors({0, 0}, {0, 0});
    box->Transform().SetSizeDelta(rect.Size());
    box->Transform().SetAnchoredPosition(rect.Center());
    return box;
}

Image* Fill(GameObject* object, Color color) {
    auto* image = object->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Text* Label(GameObject* parent, const std::string& name, Rect rect, const std::string& text, float size,
            Color color = kInk, TextAnchor alignment = TextAnchor::MiddleCenter) {
    GameObject* object = Box(parent, name, rect);
    auto* label = object->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    // Labels sit on buttons; the button takes the hits.
    label->SetRaycastTarget(false);
    return label;
}

// A label filling its parent.
Text* InnerLabel(GameObject* parent, const std::string& text, float size, Color color = Color::White()) {
    // BuildPages finds this object by the path "Card/Label", so the name must stay.
    GameObject* object = GameObject::Create("Label", parent);
    object->Transform().Stretch();
    auto* label = object->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

Button* MakeButton(GameObject* parent, const std::string& name, Rect rect, const std::string& text,
                   Color color) {
    GameObject* object = Box(parent, name, rect);
    // The image is the button's touchable area, since the label inside lets hits through.
    Fill(object, color);
    auto* button = object->AddComponent<Button>();
    InnerLabel(object, text, 40);
    return button;
}

// Accepts null so that the result of a Find can be passed in directly.
Image* ImageIn(GameObject* object) {
    return object ? object->GetComponent<Image>() : nullptr;
}

Sprite CheckerSprite() {
    Textures* textures = Textures::Active();
    // Without an active texture store the sprite is empty, and the images that use it are still
    // created.
    if (!textures) return {};
    constexpr int kSize = 64;
    std::vector<std::uint8_t> rgba(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Squares are 16 pixels wide, four to a side. Pixel (0, 0) has sum 0 and is dark, (16,
            // 0) has sum 1 and is light, and (16, 16) has sum 2 and is dark again.
            bool dark = ((x / 16) + (y / 16)) % 2 == 0;
            // Rows are packed with no gap, four bytes a pixel: (16, 1) starts at byte (64 + 16) *
            // 4 = 320.
            std::uint8_t* p = &rgba[static_cast<std::size_t>(y * kSize + x) * 4];
            p[0] = dark ? 69 : 233;
            p[1] = dark ? 123 : 196;
            p[2] = dark ? 157 : 106;
            p[3] = 255;
        }
    }
    return textures->SpriteOf(textures->CreateRgba(kSize, kSize, rgba.data()), "checker");
}

// A short fading sine blip, made in memory as a WAV file's bytes so the sound button has a real
// clip without writing anything to disk.
AudioClipPtr ToneClip() {
    constexpr int kRate = 22050;
    // A fifth of a second: 4410 samples, which hold 132 full waves at 660 Hz.
    constexpr int kSamples = kRate / 5;
    std::vector<std::int16_t> samples(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        // Falls from 1 towards 0, with 0.5 at sample 2205, so the tone ends near silence and not
        // with a click.
        double fade = 1.0 - static_cast<double>(i) / kSamples;
        // The product runs left to right and is already floating point when it meets kRate.
        // Grouping 660 / kRate first would be an integer division giving 0, and so silence. The
        // peak of 9000 stays well inside the 16-bit range.
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::sin(i * 2 * 3.14159265 * 660 / kRate) * 9000 * fade);
    }
    return std::make_shared<AudioClip>("tone", EncodeWav(samples, kRate));
}

class Spinner final : public Behaviour<Spinner> {
  protected:
    void Update() override {
        // Scaling by the frame time gives 90 degrees a second at any frame rate, a full turn in
        // four seconds. The angle is read back each frame, so the turn goes on from whatever angle
        // was set at the start.
        Transform().SetLocalRotationZ(Transform().LocalRotationZ() - 90.f * GetWorld().GetTime().DeltaTime());
    }
};

// Follows the pointer while dragged, see-through to hits so the drop lands beneath it.
class DragFollower final : public Behaviour<DragFollower>,
                           public BeginDragHandler,
                           public DragHandler,
                           public EndDragHandler {
  public:
    void OnBeginDrag(PointerEventData&) override {
        // Without a CanvasGroup the item still follows the pointer, but it stays solid and keeps
        // taking the hits meant for the zone beneath.
        if (auto* group = GetComponent<CanvasGroup>()) {
            group->SetAlpha(0.6f);
            group->SetBlocksRaycasts(false);
        }
        // Moves the item in front of its siblings, so it is not hidden behind widgets created
        // later. It keeps that place after the drag.
        Owner().SetAsLastSibling();
    }
    void OnDrag(PointerEventData& data) override {
        Canvas* canvas = Owner().GetComponentInParent<Canvas>();
        // The pointer moves in screen pixels and the position is in canvas units. At a scale of 2,
        // a move of 10 pixels shifts the item by 5 units, which keeps it under the finger.
        float scale = canvas ? canvas->ScaleFactor() : 1;
        Transform().SetAnchoredPosition(Transform().AnchoredPosition() + data.delta / scale);
    }
    // Undoes what OnBeginDrag did to the group, or the item could not be picked up again. The
    // position is left alone, so the item stays where it was let go.
    void OnEndDrag(PointerEventData&) override {
        if (auto* group = GetComponent<CanvasGroup>()) {
            group->SetAlpha(1);
            group->SetBlocksRaycasts(true);
        }
    }
};

// Shows the name of the object dropped on it and darkens while a drag is over it. It gets these
// events only because DragFollower stops the dragged item from blocking raycasts.
class DropZone final : public Behaviour<DropZone>,
                       public DropHandler,
                       public PointerEnterHandler,
                       public PointerExitHandler {
  public:
    void SetLabel(Text* label) { label_ = label; }
    void OnDrop(PointerEventData& data) override {
        GameObject* dragged = data.DraggedObject();
        if (Text* label = label_.Get())
            label->SetText("Dropped: " + (dragged ? dragged->Name() : std::string("?")));
    }
    void OnPointerEnter(PointerEventData& data) override {
        // A pointer passing over without a drag leaves the zone's look unchanged.
        if (data.dragging) Tint(0.85f);
    }
    void OnPointerExit(PointerEventData&) override { Tint(1); }

  private:
    void Tint(float value) {
        if (auto* image = GetComponent<Image>()) image->SetTint({value, value, value, 1});
    }
    Handle<Text> label_;
};

// A dark overlay drawn around a rectangular hole; touches inside the hole go through.
class HoleMask final : public Behaviour<HoleMask, MeshGraphic>, public RaycastFilter {
  public:
    void SetHole(Rect local) {
        hole_ = local;
        // The drawn mesh has to be rebuilt for the new hole, while the hit test reads hole_
        // directly.
        SetVerticesDirty();
    }
    bool IsRaycastLocationValid(Vec2 screen, const Viewport& viewport) const override {
        // The hole is kept in the overlay's own local space, so the screen point goes through
        // canvas space and then the inverse transform before the comparison.
        Vec2 local = Transform().InverseTransformPoint(viewport.ScreenToCanvas(screen));
        return !hole_.Contains(local);
    }

  protected:
    void OnPopulateMesh(VertexHelper& mesh) override {
        mesh.Clear();
        Rect r = Transform().LocalRect();
        Color c = GetColor();
        Vec2 lo = hole_.Min();
        Vec2 hi = hole_.Max();
        // Four outer and four inner corners are shared by the strips below. Vertices 0, 3, 5 and 7
        // lie on the overlay's edge, and 1, 2, 4 and 6 on the hole's.
        mesh.AddVert({r.x, r.y}, c);
        mesh.AddVert(lo, c);
        mesh.AddVert({hi.x, lo.y}, c);
        mesh.AddVert({r.x + r.w, r.y}, c);
        mesh.AddVert(hi, c);
        mesh.AddVert({r.x + r.w, r.y + r.h}, c);
        mesh.AddVert({lo.x, hi.y}, c);
        mesh.AddVert({r.x, r.y + r.h}, c);
        // Two triangles for each side of the hole, starting with the y-minimum side and then the
        // x-maximum, y-maximum and x-minimum ones. The strips meet along the corner diagonals
        // without overlapping, so a see-through colour is not darkened twice. This holds only
        // while the hole lies within the overlay's rectangle. All eight triangles wind the same
        // way.
        const std::uint32_t triangles[] = {0, 1, 2, 2, 3, 0, 3, 2, 4, 4, 5, 3,
                                           6, 7, 5, 5, 4, 6, 7, 6, 1, 1, 0, 7};
        for (int i = 0; i < 24; i += 3) mesh.AddTriangle(triangles[i], triangles[i + 1], triangles[i + 2]);
    }

  private:
    Rect hole_;
};

void BuildImages(GameObject* root) {
    Sprite checker = CheckerSprite();
    const float y = 1560;
    Fill(Box(root, "Solid", {30, y, 180, 180}), kCoral);
    Image* sprite = Fill(Box(root, "Sprite", {240, y, 180, 180}), Color::White());
    sprite->SetSprite(checker);
    Image* horizontal = Fill(Box(root, "FillHorizontal", {450, y, 180, 180}), kTeal);
    horizontal->SetType(Image::Type::Filled);
    horizontal->SetFillMethod(Image::FillMethod::Horizontal);
    // Shows 108 of the 180 units of width.
    horizontal->SetFillAmount(0.6f);
    Image* radial = Fill(Box(root, "FillRadial", {660, y, 180, 180}), kGold);
    radial->SetType(Image::Type::Filled);
    radial->SetFillMethod(Image::FillMethod::Radial360);
    radial->SetFillOrigin(Image::FillOrigin::Top);
    // Shows 252 of the 360 degrees, counted from the top.
    radial->SetFillAmount(0.7f);
    // The smaller box leaves room to turn. Its corners reach about 99 units from the centre at x =
    // 960, so it spans at most 861 to 1059, clear of the radial image that ends at 840.
    GameObject* spinner = Box(root, "Spinner", {890, y + 20, 140, 140});
    Fill(spinner, kPlum)->SetSprite(checker);
    spinner->Transform().SetLocalRotationZ(30);
    spinner->AddComponent<Spinner>();
}

void BuildButtons(GameObject* root) {
    Button* tap = MakeButton(root, "TapButton", {30, 1270, 400, 130}, "Tap me", kBlue);
    Text* count = Label(root, "TapCount", {460, 1270, 590, 130}, "Taps: 0", 48, kInk, TextAnchor::MiddleLeft);
    // The count lives inside the listener, which is why the lambda is mutable. The text only
    // displays it.
    tap->OnClick().AddListener([count = Handle<Text>(count), taps = 0]() mutable {
        if (Text* label = count.Get()) label->SetText("Taps: " + std::to_string(++taps));
    });

    GameObject* toggles = Box(root, "Toggles", {30, 1130, 640, 110});
    auto* group = toggles->AddComponent<ToggleGroup>();
    Text* state =
        Label(root, "ToggleState", {690, 1130, 360, 110}, "Selected: A", 44, kInk, TextAnchor::MiddleLeft);
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        std::string letter = names[i];
        GameObject* object = Box(toggles, "Toggle" + letter, {static_cast<float>(i) * 215, 0, 200, 110});
        Fill(object, Color::Hex(0xe9c46a));
        GameObject* check = Box(object, "Check", {10, 10, 180, 90});
        Image* mark = Fill(check, kTeal);
        // The mark covers most of the toggle, so it must let hits through to the toggle's own
        // image.
        mark->SetRaycastTarget(false);
        // Created after the mark, so the letter draws on top of it.
        InnerLabel(object, letter, 48, kInk);
        auto* toggle = object->AddComponent<Toggle>();
        toggle->SetCheckGraphic(mark);
        // Set quietly and before the listener exists, so nothing writes the first text. "Selected:
        // A" above has to match this choice by hand.
        toggle->SetIsOnWithoutNotify(i == 0);
        toggle->SetGroup(group);
        toggle->OnValueChanged().AddListener([state = Handle<Text>(state), letter](bool on) {
            // Only the toggle turned on writes the text. Otherwise, in a change from A to B, the
            // one going off could put its own letter there.
            if (Text* label = state.Get(); label && on) label->SetText("Selected: " + letter);
        });
    }
}

void BuildPages(GameObject* root) {
    GameObject* view = Box(root, "Pages", {190, 800, 700, 300});
    Fill(view, Color::Hex(0xe0d2bc));
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollView>();
    GameObject* content = GameObject::Create("Content", view);
    scroll->SetContent(content);
    auto* snap = view->AddComponent<ScrollSnap>();

    GameObject* page_template = GameObject::CreateTemplate("Page");
    Fill(page_template, kPaper)->SetRaycastTarget(false);
    GameObject* card = GameObject::Create("Card", page_template);
    card->Transform().Stretch();
    // On a stretched object the size is relative to the parent, so this leaves a margin of 20 on
    // each side: a 700 by 300 page gets a 660 by 260 card.
    card->Transform().SetSizeDelta({-40, -40});
    Fill(card, kTeal);
    InnerLabel(card, "Page", 64);
    const Color colors[] = {kTeal, kCoral, kBlue};
    for (int i = 0; i < 3; ++i) {
        GameObject* page = snap->AddPage(*page_template, i);
        if (!page) continue;
        page->SetName("Page" + std::to_string(i + 1));
        // Each page is recoloured after it is made, found by the names given in the template.
        // Renaming "Card" there would leave all pages teal and reading "Page".
        if (Image* image = ImageIn(page->Find("Card"))) image->SetColor(colors[i]);
        if (GameObject* label = page->Find("Card/Label")) {
            if (Text* text = label->GetComponent<Text>()) text->SetText("Page " + std::to_string(i + 1));
        }
    }
    Text* label = Label(root, "PageLabel", {190, 740, 700, 60}, "Page 1 of 3", 40);
    snap->OnPageSelected().AddListener([label = Handle<Text>(label),
                                        snap = Handle<ScrollSnap>(snap)](int page) {
        if (Text* text = label.Get(); text && snap) {
            // Pages count from 0 and the text from 1. The total is read at the time of the event,
            // whereas the starting text "Page 1 of 3" is fixed.
            text->SetText("Page " + std::to_string(page + 1) + " of " + std::to_string(snap->PageCount()));
        }
    });
    MakeButton(root, "PrevPage", {30, 880, 140, 140}, "<", kPlum)
        ->OnClick()
        .AddListener([snap = Handle<ScrollSnap>(snap)] {
            if (snap) snap->PreviousPage();
        });
    MakeButton(root, "NextPage", {910, 880, 140, 140}, ">", kPlum)
        ->OnClick()
        .AddListener([snap = Handle<ScrollSnap>(snap)] {
            if (snap) snap->NextPage();
        });
}

void BuildGridAndDrop(GameObject* root) {
    GameObject* view = Box(root, "GridView", {30, 390, 500, 320});
    Fill(view, Color::Hex(0xe0d2bc));
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollView>();
    scroll->SetAxes(false, true);
    GameObject* content = GameObject::Create("Content", view);
    // Stretched along the view's top edge with the pivot at the top, so the content keeps the
    // view's width and grows downwards as rows are added.
    content->Transform().SetAnchors({0, 1}, {1, 1});
    content->Transform().SetPivot({0.5f, 1});
    content->Transform().SetSizeDelta({0, 0});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    // Three columns fill the view exactly: 3 * 150 + 2 * 10 + 2 * 15 = 500. The 15 cells make five
    // rows, 5 * 90 + 4 * 10 + 2 * 15 = 520 high in a view of 320, which leaves 200 to scroll.
    grid->SetCellSize({150, 90});
    grid->SetSpacing({10, 10});
    grid->SetPadding({15, 15, 15, 15});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
    // Fits the height alone, as the width already comes from the anchors.
    content->AddComponent<ContentSizeFitter>()->SetFit(false, true);
    scroll->SetContent(content);
    const Color colors[] = {kCoral, kTeal, kGold, kBlue, kPlum};
    for (int i = 0; i < 15; ++i) {
        GameObject* cell = GameObject::Create("Cell" + std::to_string(i + 1), content);
        Fill(cell, colors[i % 5]);
        InnerLabel(cell, std::to_string(i + 1), 40);
    }

    GameObject* zone = Box(root, "DropZone", {560, 390, 490, 320});
    Fill(zone, Color::Hex(0xcfe3dc));
    auto* drop = zone->AddComponent<DropZone>();
    drop->SetLabel(Label(zone, "DropLabel", {0, 0, 490, 320}, "Drop here", 44));

    GameObject* item = Box(root, "DragItem", {40, 150, 170, 170});
    Fill(item, Color::White());
    item->AddComponent<CanvasGroup>();
    item->AddComponent<DragFollower>();
    // A food emoji (U+1F34E) as the item's face.
    Text* face = InnerLabel(item, EmojiFromCodePoints("1f34e"), 96);
    face->SetFont("emoji");
}

void BuildEffects(GameObject* root) {
    GameObject* burst = Box(root, "Burst", {330, 150, 170, 170});
    auto* particles = burst->AddComponent<ParticleBurst>();
    // The burst waits for its button instead of firing when the screen appears.
    particles->GetSettings().play_on_enable = false;
    particles->GetSettings().start_color = kGold;
    // The coral colour with zero alpha, so particles fade out as they shift from gold.
    particles->GetSettings().end_color = Color::Hex(0xf26b5b, 0);
    MakeButton(root, "BurstButton", {240, 50, 350, 100}, "Burst", kGold)
        ->OnClick()
        .AddListener([particles = Handle<ParticleBurst>(particles)] {
            if (particles) particles->Play();
        });

    GameObject* mask = Box(root, "Mask", {620, 40, 430, 300});
    Button* target = MakeButton(mask, "HoleTarget", {135, 90, 160, 120}, "Hole", kTeal);
    // The overlay is the last child, so it draws over the button it frames.
    GameObject* cover = GameObject::Create("Cover", mask);
    cover->Transform().Stretch();
    auto* cover_mask = cover->AddComponent<HoleMask>();
    cover_mask->SetColor(Color::Hex(0x1d1d1d, 0.75f));
    // Local coordinates start at the overlay's centre. The button's centre in the 430 by 300 mask
    // is (135 + 80, 90 + 60) = (215, 150), the mask's middle, so a hole from (-80, -60) with the
    // button's size matches it exactly. Move or resize the two together.
    cover_mask->SetHole({-80, -60, 160, 120});
    Text* count = Label(root, "HoleCount", {620, 340, 430, 50}, "Hole taps: 0", 36);
    target->OnClick().AddListener([count = Handle<Text>(count), taps = 0]() mutable {
        if (Text* label = count.Get()) label->SetText("Hole taps: " + std::to_string(++taps));
    });

    // Starts where the Hidden state puts it: the centre is 1080 + 210 = 1290, so the left edge
    // sits just past the canvas's 1080 width. Shown centres it on 840, spanning 630 to 1050.
    GameObject* panel = Box(root, "Panel", {1080, 1270, 420, 250});
    Fill(panel, kPlum);
    panel->AddComponent<CanvasGroup>();
    InnerLabel(panel, "Sliding panel", 44);
    auto* animator = panel->AddComponent<Animator>();
    animator->AddState({"Shown", "isShow", true, {Vec2{840, 1395}, std::nullopt, std::nullopt, 1.f}, 0.35f});
    animator->AddState({"Hidden", "", true, {Vec2{1290, 1395}, std::nullopt, std::nullopt, 0.f}, 0.35f});
    MakeButton(root, "PanelButton", {30, 40, 190, 100}, "Panel", kBlue)
        ->OnClick()
        .AddListener([animator = Handle<Animator>(animator)] {
            // Flips the flag named by the Shown state, so the two spellings of isShow must agree.
            if (animator) animator->SetBool("isShow", !animator->GetBool("isShow"));
        });

    AudioClipPtr tone = ToneClip();
    GameObject* sound_object = GameObject::Create("Sound", root);
    auto* source = sound_object->AddComponent<AudioSource>();
    // The listener shares ownership of the clip, which keeps it alive after this function returns.
    MakeButton(root, "SoundButton", {30, 1440, 300, 100}, "Sound", kTeal)
        ->OnClick()
        .AddListener([source = Handle<AudioSource>(source), tone] {
            if (source) source->PlayOneShot(tone, 1);
        });
}

}  // namespace

GameObject* BuildWidgetGallery() {
    World& world = World::Current();
    // Held until the return, so the whole screen, kit page included, is built under one batch.
    ActivationBatch batch(world);
    GameObject* root = GameObject::Create("Gallery");
    root->AddComponent<Canvas>()->FitToCanvas({1080, 1920});
    GameObject* background = GameObject::Create("Background", root);
    background->Transform().Stretch();
    // First child of the root, so the rest draws over it. Taps on bare paper pass through it.
    Fill(background, kPaper)->SetRaycastTarget(false);

    Label(root, "Title", {30, 1770, 1020, 120},
          "<b>Widget</b> <color=#2a9d8f>gallery</color> " + EmojiFromCodePoints("1f3d6-fe0f"), 72);
    BuildImages(root);
    // Mixes single code points, one with the fe0f selector, sequences joined by 200d and a flag
    // made of two regional letters. Text that joins them properly shows six pictures.
    Label(root, "Emoji", {360, 1420, 690, 140},
          EmojiFromCodePoints("1f34e") + EmojiFromCodePoints("1f436") + EmojiFromCodePoints("1f3d6-fe0f") +
              EmojiFromCodePoints("1f468-200d-1f469-200d-1f467") +
              EmojiFromCodePoints("1f3f3-fe0f-200d-1f308") + EmojiFromCodePoints("1f1eb-1f1f7"),
          84);
    BuildButtons(root);
    BuildPages(root);
    BuildGridAndDrop(root);
    BuildEffects(root);
    // The look kit's own page, over this one.
    GameObject* kit_page = kit::BuildKitGallery();
    // Overlaps the right end of the title, which works because it is created later and labels let
    // hits through.
    MakeButton(root, "KitButton", {900, 1790, 160, 100}, "Kit", kTeal)
        ->OnClick()
        .AddListener([kit_page = Handle<GameObject>(kit_page)] {
            if (GameObject* page = kit_page.Get()) page->SetActive(true);
        });
    return root;
}

}  // namespace engine
