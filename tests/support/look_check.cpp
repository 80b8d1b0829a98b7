#include "tests/support/look_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kit/Theme.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/pointer_events.h"
#include "platform/engine/ui/raycaster.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/text_measure.h"
#include "platform/engine/ui/ui_tree.h"
#include "tests/support/contrast.h"

namespace test_support {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using Kind = LookFinding::Kind;

// Text from this size up counts as large: 3:1 is enough for it.
constexpr float kLargeText = 48;
// A colour channel must move by this much between the frames with and without text for a pixel to
// count as ink (anti-aliased fringes and renderer rounding stay below it).
constexpr float kInkStep = 0.2f;
// Overlaps are looked for at this many points a side of each target.
constexpr int kSamples = 6;

std::string PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const GameObject* up = object.Parent(); up; up = up->Parent()) path = up->Name() + "/" + path;
    return path;
}

// What takes a press landing on `object`: as the event system decides it.
GameObject* PressTaker(GameObject* object) {
    if (GameObject* down = engine::GetEventHandler<engine::PointerDownHandler>(object)) return down;
    return engine::GetEventHandler<engine::PointerClickHandler>(object);
}

struct SeenText {
    engine::Text* text;
    Rect ink;  // canvas units, y up
    float drawn_size;
    int order;  // in drawing
    std::string cut_by;  // the parent whose mask, which does not scroll, cuts part of the glyphs off
};

struct Target {
    GameObject* object;
    Rect rect;  // union of the graphics that bring presses to it, canvas units, y up
};

struct Gathered {
    float pixels = 1;  // screen pixels per canvas unit
    std::vector<SeenText> texts;
    std::map<GameObject*, Rect> targets;
    std::vector<GameObject*> order;  // first seen first, so findings come out in draw order
    std::map<const engine::Graphic*, int> drawn_at;
    std::map<GameObject*, std::string> clipped_by;  // targets a parent that does not scroll cuts
    // What is drawn and seen that is no text and smaller than the screen (a hand pointer, a card,
    // a badge), with its place in drawing: over a text drawn before it, it hides that text's ink.
    std::vector<std::pair<int, Rect>> covers;
    Vec2 canvas;
};

// The object whose rect mask clips `object`, when that mask's view does not scroll (what it cuts
// off can never be brought into view).
GameObject* FixedClipOf(GameObject& object) {
    for (GameObject* up = object.Parent(); up; up = up->Parent()) {
        if (!up->GetComponent<engine::RectMask>()) continue;
        return up->GetComponent<engine::ScrollRect>() ? nullptr : up;
    }
    return nullptr;
}

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w);
    const float y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Where the glyphs of a text lie in its own rect, from its alignment and the size of what it shows,
// measured as the renderer lays it out at this screen's `pixels` per unit.
Rect InkIn(engine::Text& text, const Rect& rect, float pixels) {
    const float size = text.ShownSize();
    float widest = 0;
    int lines = 0;
    engine::TextMeasure* measure = engine::TextMeasure::Active();
    const std::string& shown = text.ShownText();
    for (std::size_t start = 0; start <= shown.size();) {
        std::size_t end = shown.find('\n', start);
        if (end == std::string::npos) end = shown.size();
        const std::string line = shown.substr(start, end - start);
        const float width =
            measure ? measure->Width(line, text.Font(), size * pixels, text.RichText()) / pixels : rect.w;
        widest = std::max(widest, std::min(width, rect.w));
        lines += text.Wrap() && rect.w > 0 && width > rect.w ? static_cast<int>(std::ceil(width / rect.w)) : 1;
        start = end + 1;
    }
    const float w = std::min(rect.w, std::max(widest, size / 2));
    const float h = std::min(rect.h, static_cast<float>(std::max(lines, 1)) * size * 1.2f);
    const int anchor = static_cast<int>(text.Alignment());
    const int column = anchor % 3;  // left, centre, right
    const int row = anchor / 3;     // upper, middle, lower (y up: upper is the rect's top)
    const float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.w - w) / 2 : rect.x + rect.w - w;
    const float y = row == 0 ? rect.y + rect.h - h : row == 1 ? rect.y + (rect.h - h) / 2 : rect.y;
    return {x, y, w, h};
}

void Visit(void* context, const engine::VisitedGraphic& visited) {
    auto& gathered = *static_cast<Gathered*>(context);
    engine::Graphic* graphic = visited.graphic;
    Rect rect = visited.matrix.ApplyToBounds(visited.local_rect);
    if (visited.clipped) rect = rect.Intersect(visited.clip_rect);
    const int order = static_cast<int>(gathered.drawn_at.size());
    gathered.drawn_at[graphic] = order;
    auto* as_text = dynamic_cast<engine::Text*>(graphic);
    if (!as_text && visited.alpha * graphic->DrawColor().a > 0.05f && rect.w > 0 && rect.h > 0 &&
        (rect.w < gathered.canvas.x - 1 || rect.h < gathered.canvas.y - 1)) {
        gathered.covers.push_back({order, rect});
    }
    if (auto* text = as_text) {
        const bool shown = visited.alpha * text->DrawColor().a > 0.05f && text->Font() != theme::kFontEmoji &&
                           text->ShownText().find_first_not_of(" \n") != std::string::npos;
        if (shown) {
            const float scale = std::hypot(visited.matrix.c, visited.matrix.d);
            const Rect whole = visited.matrix.ApplyToBounds(InkIn(*text, visited.local_rect, gathered.pixels * scale));
            const Rect ink = visited.clipped ? whole.Intersect(visited.clip_rect) : whole;
            // Glyphs the mask cuts by more than a sliver (a line box's spare room may reach past
            // it) can never be read: a view that scrolls brings them back, a fixed one does not.
            std::string cut_by;
            const float sliver = text->ShownSize() * scale * 0.15f;
            if (visited.clipped && (ink.w < whole.w - sliver || ink.h < whole.h - sliver)) {
                if (GameObject* clip = FixedClipOf(text->Owner())) cut_by = PathOf(*clip);
            }
            if (ink.w > 0 && ink.h > 0) {
                gathered.texts.push_back({text, ink, text->ShownSize() * scale, order, cut_by});
            }
        }
    }
    if (!graphic->RaycastTarget() || rect.w <= 0 || rect.h <= 0) return;
    GameObject* taker = PressTaker(&graphic->Owner());
    if (!taker) return;
    if (visited.clipped) {
        const Rect whole = visited.matrix.ApplyToBounds(visited.local_rect);
        if (rect.w < whole.w - 1 || rect.h < whole.h - 1) {
            if (GameObject* clip = FixedClipOf(graphic->Owner())) gathered.clipped_by[taker] = PathOf(*clip);
        }
    }
    auto [it, fresh] = gathered.targets.try_emplace(taker, rect);
    if (fresh) {
        gathered.order.push_back(taker);
    } else {
        it->second = Union(it->second, rect);
    }
}

// The frame as drawn, and drawn once more without any text, then put back as it was.
struct Frames {
    engine::FramePixels with;
    engine::FramePixels without;
};

Frames DrawWithAndWithoutText(engine::Harness& harness) {
    Frames frames;
    frames.with = harness.ReadFrame();
    const engine::DrawList& list = harness.LastDrawList();
    engine::DrawList bare;
    bare.SetCanvasSize(list.CanvasSize());
    for (const Rect& clip : list.Clips()) bare.AddClip(clip);
    for (const engine::DrawCommand& command : list.Commands()) {
        if (command.kind == engine::DrawKind::Quad) {
            bare.AddQuad(command.rect, command.texture, command.color, command.uv, command.clip, command.rotation);
        } else if (command.kind == engine::DrawKind::Mesh) {
            bare.AddMesh(list.MeshVertices(command), command.count, list.MeshIndices(command), command.index_count,
                         command.texture, command.clip);
        }
    }
    harness.Platform()->Draw(bare, harness.Ui().GetViewport());
    frames.without = harness.Platform()->ReadFrame();
    harness.Platform()->Draw(list, harness.Ui().GetViewport());
    return frames;
}

// The label of a control that is off (a button while its result loads) reads faded on purpose.
bool OnAnInactiveControl(const GameObject& object) {
    for (const GameObject* up = &object; up; up = up->Parent()) {
        if (const auto* control = up->GetComponent<engine::Selectable>()) return !control->IsInteractable();
    }
    return false;
}

float Step(Color a, Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The worst contrast between the text's ink and what lies behind each inked pixel; 0 when no pixel
// of it shows (covered, or the colour of what is behind). Pixels inside `over` (what is drawn on top
// of the text) are not the text's: where a pointer's fringe lies on a label, the change between the
// frames is the pointer's blending, not ink.
float InkContrast(const Frames& frames, const Rect& ink, float scale, const std::vector<Rect>& over) {
    const int height = frames.with.height;
    const int x0 = std::max(0, static_cast<int>(std::floor(ink.x * scale)));
    const int x1 = std::min(frames.with.width, static_cast<int>(std::ceil((ink.x + ink.w) * scale)));
    const int y0 = std::max(0, static_cast<int>(std::floor(height - (ink.y + ink.h) * scale)));
    const int y1 = std::min(height, static_cast<int>(std::ceil(height - ink.y * scale)));
    auto hidden = [&](int x, int y) {
        const Vec2 at{(static_cast<float>(x) + 0.5f) / scale, (static_cast<float>(height - y) - 0.5f) / scale};
        for (const Rect& r : over) {
            if (at.x >= r.x && at.x < r.x + r.w && at.y >= r.y && at.y < r.y + r.h) return true;
        }
        return false;
    };
    // The ink's own colour: where the text changed the frame most (the middle of a stroke).
    float strongest = 0;
    Color colour;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (hidden(x, y)) continue;
            const float step = Step(frames.with.At(x, y), frames.without.At(x, y));
            if (step > strongest) {
                strongest = step;
                colour = frames.with.At(x, y);
            }
        }
    }
    if (strongest < kInkStep) return 0;
    float worst = 21;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (hidden(x, y)) continue;
            const Color behind = frames.without.At(x, y);
            if (Step(frames.with.At(x, y), behind) < std::max(kInkStep, strongest / 2)) continue;
            worst = std::min(worst, Contrast(colour, behind));
        }
    }
    return worst;
}

}  // namespace

const char* KindName(LookFinding::Kind kind) {
    switch (kind) {
        case Kind::SmallText: return "text too small";
        case Kind::LowContrast: return "text contrast too low";
        case Kind::SmallTarget: return "target too small";
        case Kind::OverlappedTarget: return "target overlapped";
        case Kind::OffScreen: return "target off screen";
        case Kind::Clipped: return "cut by its parent";
        case Kind::NearTheEdge: return "closer to the screen's edge than the margin";
    }
    return "?";
}

std::string Describe(const LookFinding& finding) {
    std::ostringstream out;
    out << KindName(finding.kind) << ": " << finding.path << ": " << finding.figure << " (wanted " << finding.wanted
        << ")";
    if (!finding.detail.empty()) out << " " << finding.detail;
    return out.str();
}

std::vector<LookFinding> CheckLook(engine::Harness& harness) {
    if (!harness.Platform()) return {};  // nothing is drawn: ExpectLookPasses says so
    std::vector<LookFinding> findings;
    Gathered gathered;
    gathered.pixels = harness.Ui().GetViewport().ScaleFactor();
    gathered.canvas = harness.Ui().CanvasSize();
    engine::WalkGraphics(harness.GetWorld(), harness.Ui().CanvasSize(), nullptr, &Visit, &gathered);
    const Frames frames = DrawWithAndWithoutText(harness);
    const engine::Viewport& viewport = harness.Ui().GetViewport();
    const float scale = viewport.ScaleFactor();

    const Rect canvas{0, 0, harness.Ui().CanvasSize().x, harness.Ui().CanvasSize().y};
    // Drawn later than the text, seen, and taking the presses at the text's middle: a layer (a
    // popup's dim, a tutorial's mask) that the text lies under. A clear touch box over a label is no
    // layer, and a text beneath something opaque shows no ink and is passed over anyway.
    auto under_a_layer = [&](const SeenText& seen) {
        const auto hits = engine::RaycastAll(harness.GetWorld(), viewport, viewport.CanvasToScreen(seen.ink.Center()));
        if (hits.empty()) return false;
        const auto at = gathered.drawn_at.find(hits.front().graphic);
        if (at == gathered.drawn_at.end() || at->second < seen.order) return false;
        return hits.front().graphic->DrawColor().a >= 0.1f;
    };
    // How near a rect comes to the screen's sides; one as wide as the screen (a strip, a backdrop)
    // is the edge's own. Top and bottom belong to the bands of the top bar and the banner strip.
    auto edge_gap = [&](const Rect& r) {
        if (r.w >= canvas.w - 1) return theme::kScreenEdge;
        return std::min({theme::kScreenEdge, r.x, canvas.w - (r.x + r.w)});
    };
    for (const SeenText& seen : gathered.texts) {
        if (OnAnInactiveControl(seen.text->Owner()) || under_a_layer(seen)) continue;
        std::vector<Rect> over;
        for (const auto& [order, rect] : gathered.covers) {
            if (order > seen.order && rect.Overlaps(seen.ink)) over.push_back(rect);
        }
        const float contrast = InkContrast(frames, seen.ink, scale, over);
        if (contrast == 0) continue;  // nothing of it shows
        const std::string path = PathOf(seen.text->Owner());
        const std::string quoted = "\"" + seen.text->ShownText() + "\"";
        if (seen.drawn_size < theme::kMinTextSize - 0.5f) {
            findings.push_back({Kind::SmallText, path, seen.drawn_size, theme::kMinTextSize, quoted});
        }
        const float wanted = seen.drawn_size >= kLargeText - 0.5f ? 3.0f : 4.5f;
        if (contrast < wanted) findings.push_back({Kind::LowContrast, path, contrast, wanted, quoted});
        if (const float gap = edge_gap(seen.ink); gap < theme::kScreenEdge - 0.5f) {
            findings.push_back({Kind::NearTheEdge, path, gap, theme::kScreenEdge, quoted});
        }
        if (!seen.cut_by.empty()) {
            findings.push_back({Kind::Clipped, path, 0, 0, quoted + " cut by " + seen.cut_by + ", which does not scroll"});
        }
    }

    const float canvas_w = canvas.w;
    const float canvas_h = canvas.h;
    auto taker_at = [&](Vec2 point) {
        return PressTaker(engine::RaycastTop(harness.GetWorld(), viewport, viewport.CanvasToScreen(point)));
    };
    for (GameObject* object : gathered.order) {
        const Rect rect = gathered.targets[object];
        // A target wholly off the canvas is parked there (a panel slid away); one that does not
        // take the press at its own centre is under a layer (a popup, its dim, an ad). The player
        // cannot reach either: that layer's targets are the ones that count.
        if (!rect.Overlaps({0, 0, canvas_w, canvas_h})) continue;
        if (taker_at(rect.Center()) != object) continue;
        const std::string path = PathOf(*object);
        const float least = std::min(rect.w, rect.h);
        if (least < theme::kMinTouch - 0.5f) findings.push_back({Kind::SmallTarget, path, least, theme::kMinTouch, ""});
        const float outside = std::max({-rect.x, -rect.y, rect.x + rect.w - canvas_w, rect.y + rect.h - canvas_h});
        if (const auto clip = gathered.clipped_by.find(object); clip != gathered.clipped_by.end()) {
            findings.push_back({Kind::Clipped, path, 0, 0, "cut by " + clip->second + ", which does not scroll"});
        }
        if (outside > 1) {
            findings.push_back({Kind::OffScreen, path, outside, 0, "units past the edge"});
        } else if (const float gap = edge_gap(rect); gap < theme::kScreenEdge - 0.5f) {
            findings.push_back({Kind::NearTheEdge, path, gap, theme::kScreenEdge, ""});
        }
        // A catcher over the whole screen (the tap beside a panel that closes it) is a backdrop:
        // what lies over it is meant to.
        if (rect.w >= canvas_w - 1 && rect.h >= canvas_h - 1) continue;
        int lost = 0;
        std::string by;
        for (int i = 0; i < kSamples; ++i) {
            for (int j = 0; j < kSamples; ++j) {
                const Vec2 point{rect.x + rect.w * (i + 0.5f) / kSamples, rect.y + rect.h * (j + 0.5f) / kSamples};
                GameObject* taker = taker_at(point);
                // Controls inside the target are its own; a point its parent takes is outside its shape.
                if (!taker || taker == object || taker->IsChildOf(object) || object->IsChildOf(taker)) continue;
                ++lost;
                by = PathOf(*taker);
            }
        }
        if (lost > 0) {
            findings.push_back({Kind::OverlappedTarget, path, static_cast<float>(lost) / (kSamples * kSamples), 0,
                                "share of its area taken by " + by});
        }
    }
    return findings;
}

void ExpectLookPasses(engine::Harness& harness, const std::string& screen, const std::vector<KnownFinding>& known) {
    if (!harness.Platform()) {
        ADD_FAILURE() << "look check, " << screen << ": the harness draws nothing (give it a screen)";
        return;
    }
    const auto is_known = [&](const LookFinding& finding) -> const KnownFinding* {
        for (const KnownFinding& k : known) {
            const bool path = k.path.ends_with('*') ? finding.path.starts_with(k.path.substr(0, k.path.size() - 1))
                                                    : k.path == finding.path;
            if ((k.screen.empty() || k.screen == screen) && k.kind == finding.kind && path) return &k;
        }
        return nullptr;
    };
    for (const LookFinding& finding : CheckLook(harness)) {
        if (const KnownFinding* k = is_known(finding)) {
            std::printf("look check, %s: known: %s (%s)\n", screen.c_str(), Describe(finding).c_str(), k->why.c_str());
        } else {
            ADD_FAILURE() << "look check, " << screen << ": " << Describe(finding);
        }
    }
}

}  // namespace test_support
