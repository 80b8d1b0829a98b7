#include "server/mix_composer.h"

#include "server/svg_paint.h"
#include "server/svg_raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>

namespace services {
namespace {

// A mix keeps this far (drawing units of 128) from every side of its square.
constexpr float kMargin = 7;
constexpr int kPaletteSize = 48;  // pixels a side the palette is read at

struct Piece {
    std::string svg;
    Box box;  // where it lies in the composition
    int side = 0;  // whose contribution: 0 the left emoji's, 1 the right one's
};

Piece From(int side, Piece piece) {
    piece.side = side;
    return piece;
}

std::string Number(float value) {
    char text[24];
    std::snprintf(text, sizeof(text), "%.3f", static_cast<double>(value));
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out == "-0" ? "0" : out;
}

// `svg` (drawn in `from`) moved so that its box's centre lands on (x, y), scaled by `scale`,
// turned by `degrees`, mirrored left to right when asked.
Piece Place(const std::string& svg, const Box& from, float x, float y, float scale, float degrees = 0,
            bool mirror = false) {
    Piece piece;
    piece.svg = "<g transform=\"translate(" + Number(x) + " " + Number(y) + ")";
    if (degrees != 0) piece.svg += " rotate(" + Number(degrees) + ")";
    piece.svg += " scale(" + Number(mirror ? -scale : scale) + " " + Number(scale) + ") translate(" +
                 Number(-from.CentreX()) + " " + Number(-from.CentreY()) + ")\">" + svg + "</g>";
    // The turned box's corners bound the turned drawing.
    const float radians = degrees * 3.14159265f / 180;
    const float c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    const float half_w = scale * (from.Width() * c + from.Height() * s) / 2;
    const float half_h = scale * (from.Width() * s + from.Height() * c) / 2;
    piece.box = {x - half_w, y - half_h, x + half_w, y + half_h};
    return piece;
}

Piece AsIs(const std::string& svg, const Box& box) {
    return {svg, box};
}

std::string Parts(const VectorDrawing& drawing, const std::function<bool(PartRole)>& keep) {
    std::string out;
    for (const VectorPart& part : drawing.parts) {
        if (keep(part.role)) out += part.svg;
    }
    return out;
}

std::string All(const VectorDrawing& drawing) {
    return Parts(drawing, [](PartRole) { return true; });
}

// The pieces fitted into the square inside the margin, centred, as one document; the pieces of the
// side left out are not drawn, but still take their room, so that the rest stays where it was.
std::string Document(const std::string& defs, const std::vector<Piece>& pieces, float units, Leave leave) {
    Box box = pieces.front().box;
    for (const Piece& piece : pieces) box = box.Union(piece.box);
    const float room = units - 2 * kMargin;
    const float scale = room / std::max({box.Width(), box.Height(), 1.0f});
    std::string out =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 " +
        Number(units) + " " + Number(units) + "\"><defs>" + defs + "</defs><g transform=\"translate(" +
        Number(units / 2) + " " + Number(units / 2) + ") scale(" + Number(scale) + ") translate(" +
        Number(-box.CentreX()) + " " + Number(-box.CentreY()) + ")\">";
    for (const Piece& piece : pieces) {
        if (!(leave == Leave::Left && piece.side == 0) && !(leave == Leave::Right && piece.side == 1)) out += piece.svg;
    }
    return out + "</g></svg>";
}

float Distance(const Swatch& a, const Swatch& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// A colour map that paints a drawing in another's colours: each colour takes the hue of the other
// drawing's swatch that stands where its own nearest swatch stands (most shown to most shown), and
// keeps its own lightness step from that swatch, so shading and highlights survive. Outlines (very
// dark) stay as they are: they carry the shape. White is painted too: many bodies are white (a cup,
// a skull), and only their colour can say what they were mixed with.
std::function<Rgb(Rgb)> PaintLike(const Palette& own, const Palette& other) {
    return [own, other](Rgb colour) {
        const Hsl c = ToHsl(colour);
        if (c.l < 0.16f || own.empty() || other.empty()) return colour;
        std::size_t nearest = 0;
        float best = 1e9f;
        for (std::size_t i = 0; i < own.size(); ++i) {
            const float d = Distance(own[i], Swatch{colour.r, colour.g, colour.b, 0});
            if (d < best) best = d, nearest = i;
        }
        const Swatch& from = own[nearest];
        const Swatch& to = other[nearest % other.size()];
        const Hsl from_hsl = ToHsl({from.r, from.g, from.b}), to_hsl = ToHsl({to.r, to.g, to.b});
        Hsl out;
        out.h = to_hsl.h;
        out.s = std::clamp(to_hsl.s * (0.6f + 0.4f * c.s / std::max(from_hsl.s, 0.05f)), 0.0f, 1.0f);
        out.l = std::clamp(c.l + (to_hsl.l - from_hsl.l), 0.08f, 0.94f);
        return ToRgb(out);
    };
}

bool FaceFeature(PartRole role) {
    return role == PartRole::Eyes || role == PartRole::Mouth || role == PartRole::Tears || role == PartRole::Hands;
}

// The right face's parts `take` moved from its head onto the left one's.
Piece OntoHead(const VectorDrawing& from, const VectorDrawing& onto, const std::function<bool(PartRole)>& take) {
    const float scale = onto.head.Width() / from.head.Width();
    Piece piece = Place(Parts(from, take), from.head, onto.head.CentreX(), onto.head.CentreY(), scale);
    // Where the parts themselves land (hands may reach past the head).
    std::optional<Box> parts;
    for (const VectorPart& part : from.parts) {
        if (take(part.role)) parts = parts ? parts->Union(part.box) : part.box;
    }
    if (!parts) return {std::string(), onto.head};
    auto moved = [&](float x, float y) {
        return std::pair{onto.head.CentreX() + (x - from.head.CentreX()) * scale,
                         onto.head.CentreY() + (y - from.head.CentreY()) * scale};
    };
    const auto [x0, y0] = moved(parts->x0, parts->y0);
    const auto [x1, y1] = moved(parts->x1, parts->y1);
    piece.box = {x0, y0, x1, y1};
    return piece;
}

}  // namespace

const char* MixRuleName(MixRule rule) {
    switch (rule) {
        case MixRule::Self: return "self";
        case MixRule::FaceFace: return "face+face";
        case MixRule::FaceHolds: return "face holds";
        case MixRule::FaceDressed: return "face dressed";
        case MixRule::Recoloured: return "recoloured";
        case MixRule::Stacked: return "stacked";
    }
    return "?";
}

const Palette& MixComposer::PaletteOf(const VectorDrawing& drawing) {
    {
        std::lock_guard lock(palette_mutex_);
        const auto found = palettes_.find(&drawing);
        if (found != palettes_.end()) return *found->second;
    }
    // Read from the drawing as drawn (shapes cover each other), in hue and lightness bins.
    auto palette = std::make_unique<Palette>();
    const std::string document = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Number(art_.Units()) +
                                 " " + Number(art_.Units()) + "\"><defs>" + drawing.defs + "</defs>" + All(drawing) +
                                 "</svg>";
    if (const auto image = RasterSvg(document, kPaletteSize)) {
        struct Bin {
            double r = 0, g = 0, b = 0;
            int count = 0;
        };
        std::array<Bin, 18 * 3 + 3> bins{};
        int coloured = 0;
        for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
            if (image->rgba[i + 3] < 200) continue;
            const Rgb c{image->rgba[i] / 255.0f, image->rgba[i + 1] / 255.0f, image->rgba[i + 2] / 255.0f};
            const Hsl h = ToHsl(c);
            if (h.l < 0.16f) continue;  // outlines
            const std::size_t bin = h.s < 0.15f ? 54 + std::min<std::size_t>(2, static_cast<std::size_t>(h.l * 3))
                                                : static_cast<std::size_t>(h.h / 20) % 18 * 3 +
                                                      std::min<std::size_t>(2, static_cast<std::size_t>(h.l * 3));
            bins[bin].r += c.r, bins[bin].g += c.g, bins[bin].b += c.b, ++bins[bin].count;
            ++coloured;
        }
        for (const Bin& bin : bins) {
            if (coloured == 0 || bin.count < coloured / 20) continue;
            palette->push_back({static_cast<float>(bin.r / bin.count), static_cast<float>(bin.g / bin.count),
                                static_cast<float>(bin.b / bin.count), static_cast<float>(bin.count) / coloured});
        }
        std::stable_sort(palette->begin(), palette->end(),
                         [](const Swatch& a, const Swatch& b) { return a.share > b.share; });
        if (palette->size() > 4) palette->resize(4);
    }
    std::lock_guard lock(palette_mutex_);
    return *palettes_.emplace(&drawing, std::move(palette)).first->second;
}

MixRule MixComposer::RuleFor(const VectorDrawing& left, const VectorDrawing& right) {
    if (&left == &right) return MixRule::Self;
    if (left.face && right.face) return MixRule::FaceFace;
    if (left.face) return MixRule::FaceHolds;
    if (right.face) return MixRule::FaceDressed;
    // Painting one in colours it already has would show nothing new, and in greys and white (a panda,
    // a skull) it would fade into the page.
    const Palette& a = PaletteOf(left);
    const Palette& b = PaletteOf(right);
    if (a.empty() || b.empty() || Distance(a.front(), b.front()) < 0.3f) return MixRule::Stacked;
    if (ToHsl({b.front().r, b.front().g, b.front().b}).s < 0.3f) return MixRule::Stacked;
    return MixRule::Recoloured;
}

std::optional<MixRule> MixComposer::RuleFor(const CodePoints& left, const CodePoints& right) {
    const VectorDrawing* a = art_.Find(left);
    const VectorDrawing* b = art_.Find(right);
    if (a == nullptr || b == nullptr) return std::nullopt;
    return RuleFor(*a, *b);
}

std::optional<Image> MixComposer::DrawMix(const CodePoints& left, const CodePoints& right, int size, Leave leave) {
    const auto document = Compose(left, right, leave);
    return document ? RasterSvg(*document, size) : std::nullopt;
}

std::optional<Image> MixComposer::DrawBase(const CodePoints& emoji, int size) const {
    const auto document = Base(emoji);
    return document ? RasterSvg(*document, size) : std::nullopt;
}

std::optional<std::string> MixComposer::Base(const CodePoints& emoji) const {
    const VectorDrawing* drawing = art_.Find(emoji);
    if (drawing == nullptr) return std::nullopt;
    const float units = art_.Units();
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 " +
           Number(units) + " " + Number(units) + "\"><defs>" + drawing->defs + "</defs>" + All(*drawing) + "</svg>";
}

std::optional<std::string> MixComposer::Compose(const CodePoints& left_emoji, const CodePoints& right_emoji,
                                                Leave leave) {
    const VectorDrawing* left = art_.Find(left_emoji);
    const VectorDrawing* right = art_.Find(right_emoji);
    if (left == nullptr || right == nullptr) return std::nullopt;
    const float units = art_.Units();
    const std::string both_defs = left == right ? left->defs : left->defs + right->defs;
    std::vector<Piece> pieces;
    switch (RuleFor(*left, *right)) {
        case MixRule::Self: {
            // Twins: the one behind smaller, up and to the left, turned towards the one in front.
            const float size = std::max(left->box.Width(), left->box.Height());
            const std::string all = All(*left);
            pieces.push_back(From(0, Place(all, left->box, 44, 46, 0.64f * units / size, -8, left->face)));
            pieces.push_back(From(1, Place(all, left->box, 80, 80, 0.74f * units / size, 6)));
            return Document(left->defs, pieces, units, leave);
        }
        case MixRule::FaceFace: {
            // The left face's head with its eyes (and what it wears), the right face's mouth and
            // hands; the other way round when the left has no eyes, or the right's mouth is too
            // small to carry the mix (a pout, a tight line).
            auto area = [](const VectorDrawing& face, PartRole role) {
                float sum = 0;
                for (const VectorPart& part : face.parts) sum += part.role == role ? part.box.Width() * part.box.Height() : 0;
                return sum / (face.head.Width() * face.head.Height());
            };
            const bool eyes_from_left =
                left->Has(PartRole::Eyes) && (area(*right, PartRole::Mouth) >= 0.06f || !right->Has(PartRole::Eyes));
            auto from_left = [eyes_from_left](PartRole role) {
                if (!FaceFeature(role)) return true;
                return eyes_from_left ? role == PartRole::Eyes || role == PartRole::Tears
                                      : role == PartRole::Mouth || role == PartRole::Hands;
            };
            auto from_right = [eyes_from_left](PartRole role) {
                if (!FaceFeature(role)) return false;
                return eyes_from_left ? role == PartRole::Mouth || role == PartRole::Hands
                                      : role == PartRole::Eyes || role == PartRole::Tears;
            };
            pieces.push_back(From(0, AsIs(Parts(*left, from_left), left->box)));
            pieces.push_back(From(1, OntoHead(*right, *left, from_right)));
            return Document(both_defs, pieces, units, leave);
        }
        case MixRule::FaceHolds: {
            // The other in front of the lower half of the face, held by two hands in the face's colour.
            const Box& head = left->head;
            const float size = std::max(right->box.Width(), right->box.Height());
            const float scale = 0.56f * head.Width() / size;
            pieces.push_back(From(0, AsIs(All(*left), left->box)));
            Piece held = Place(All(*right), right->box, head.CentreX() + 0.05f * head.Width(),
                               head.y1 - 0.12f * head.Height(), scale, -8);
            const Palette& palette = PaletteOf(*left);
            const Swatch skin = palette.empty() ? Swatch{0.99f, 0.76f, 0.1f, 1} : palette.front();
            const Hsl skin_hsl = ToHsl({skin.r, skin.g, skin.b});
            const std::string fill = Hex({skin.r, skin.g, skin.b});
            const std::string line = Hex(ToRgb({skin_hsl.h, skin_hsl.s, skin_hsl.l * 0.55f}));
            const float rx = 0.085f * head.Width(), ry = 0.065f * head.Width();
            const float hand_y = held.box.y0 + 0.62f * held.box.Height();
            std::string hands;
            for (const float hand_x : {held.box.x0 + rx * 0.6f, held.box.x1 - rx * 0.6f}) {
                hands += "<ellipse cx=\"" + Number(hand_x) + "\" cy=\"" + Number(hand_y) + "\" rx=\"" + Number(rx) +
                         "\" ry=\"" + Number(ry) + "\" fill=\"" + fill + "\" stroke=\"" + line +
                         "\" stroke-width=\"" + Number(0.018f * head.Width()) + "\"/>";
            }
            const Box hands_box{held.box.x0 - rx * 0.5f, hand_y - ry, held.box.x1 + rx * 0.5f, hand_y + ry};
            pieces.push_back(From(1, std::move(held)));
            pieces.push_back(From(0, AsIs(hands, hands_box)));
            return Document(both_defs, pieces, units, leave);
        }
        case MixRule::FaceDressed: {
            // The face's head in the other's colours, the other worn on top like a hat.
            const std::string mark_defs = RenameIds(right->defs, right->id_prefix, 'd');
            const auto paint = PaintLike(PaletteOf(*right), PaletteOf(*left));
            std::string face;
            for (const VectorPart& part : right->parts) {
                // Without the left one's part in it, the face keeps its own colours.
                face += part.role == PartRole::Disc && leave != Leave::Left ? Recolour(RenameIds(part.svg, right->id_prefix, 'd'), paint)
                                                    : part.svg;
            }
            const Box& head = right->head;
            const float size = std::max(left->box.Width(), left->box.Height());
            pieces.push_back(From(1, AsIs(face, right->box)));
            pieces.push_back(From(0, Place(All(*left), left->box, head.CentreX() + 0.16f * head.Width(),
                                           head.y0 + 0.04f * head.Height(), 0.52f * head.Width() / size, 14)));
            return Document(both_defs + Recolour(mark_defs, paint), pieces, units, leave);
        }
        case MixRule::Recoloured: {
            // The left one's shape in the right one's colours, the right one as a badge on it.
            // Without the right one's part in it, the left one keeps its own colours.
            std::function<Rgb(Rgb)> paint = [](Rgb colour) { return colour; };
            if (leave != Leave::Right) paint = PaintLike(PaletteOf(*left), PaletteOf(*right));
            const std::string defs = Recolour(RenameIds(left->defs, left->id_prefix, 'p'), paint);
            pieces.push_back(From(0, AsIs(Recolour(RenameIds(All(*left), left->id_prefix, 'p'), paint), left->box)));
            const float size = std::max(right->box.Width(), right->box.Height());
            pieces.push_back(From(1, Place(All(*right), right->box, left->box.x1 - 0.14f * left->box.Width(),
                                           left->box.y1 - 0.14f * left->box.Height(), 0.42f * units / size)));
            return Document(defs + right->defs, pieces, units, leave);
        }
        case MixRule::Stacked: {
            const float left_size = std::max(left->box.Width(), left->box.Height());
            const float right_size = std::max(right->box.Width(), right->box.Height());
            pieces.push_back(From(0, Place(All(*left), left->box, 50, 50, 0.8f * units / left_size)));
            pieces.push_back(From(1, Place(All(*right), right->box, 84, 84, 0.6f * units / right_size)));
            return Document(both_defs, pieces, units, leave);
        }
    }
    return std::nullopt;
}

}  // namespace services
