#pragma once

#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/textures.h"

namespace engine {

// A sprite (or plain colour when it has none), drawn whole, sliced or partly filled.
class Image : public Behaviour<Image, Graphic> {
  public:
    // Sliced: the sprite's border stays its size (divided by the pixels-per-unit multiplier)
    // and only the middle stretches, so one small rounded sprite makes crisp cards of any size.
    // A rect smaller than the borders shrinks them evenly. Without a border it draws as Simple.
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Where filling starts. Horizontal: Left/Right; Vertical: Bottom/Top; Radial90: the corner
    // (BottomLeft, TopLeft, TopRight, BottomRight); Radial180 and Radial360: the edge (Bottom,
    // Left, Top, Right).
    enum class FillOrigin { Left, Right, Bottom, Top, BottomLeft, TopLeft, TopRight, BottomRight };

    const Sprite& GetSprite() const { return sprite_; }
    void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
    Type GetType() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod GetFillMethod() const { return fill_method_; }
    void SetFillMethod(FillMethod method);
    FillOrigin GetFillOrigin() const { return fill_origin_; }
    void SetFillOrigin(FillOrigin origin) { fill_origin_ = origin; }
    float FillAmount() const { return fill_amount_; }
    void SetFillAmount(float amount) { fill_amount_ = amount < 0 ? 0 : amount > 1 ? 1 : amount; }
    bool FillClockwise() const { return fill_clockwise_; }
    void SetFillClockwise(bool clockwise) { fill_clockwise_ = clockwise; }
    bool PreserveAspect() const { return preserve_aspect_; }
    void SetPreserveAspect(bool value) { preserve_aspect_ = value; }
    // Sprite pixels per canvas unit of a sliced border: 2 draws a 64-pixel corner 32 units wide.
    float PixelsPerUnitMultiplier() const { return pixels_per_unit_multiplier_; }
    void SetPixelsPerUnitMultiplier(float value) { pixels_per_unit_multiplier_ = value > 0 ? value : 1; }
    // Whether a sliced image draws its middle (off for frames and outlines).
    bool FillCenter() const { return fill_center_; }
    void SetFillCenter(bool value) { fill_center_ = value; }

    // Sizes the rect to the sprite's pixel size (one pixel per canvas unit).
    void SetNativeSize();

    void Populate(const DrawContext& context) override;

    // The filled part of `rect` as a polygon (a fan around the first point for radial fills),
    // with texture coordinates inside `uv`. Exposed so the fill geometry can be tested on its own.
    static void FillPolygon(const Rect& rect, const Rect& uv, FillMethod method, FillOrigin origin,
                            float amount, bool clockwise, std::vector<DrawVertex>& out);

    // One part of a sliced sprite: where it goes (local units) and the part of the texture.
    struct SlicedPart {
        Rect rect;
        Rect uv;
    };
    // The up to nine parts of a sliced sprite over `rect`: the border given in units (pixels over
    // `pixels_per_unit`), shrunk evenly where the rect is smaller than two borders; parts of no
    // area are left out. Each part is a plain rect, which renderers draw as a fast scaled copy.
    // Exposed for graphics that draw sliced sprites of their own (shadows).
    static void SlicedParts(const Rect& rect, const Sprite& sprite, float pixels_per_unit, bool fill_center,
                            std::vector<SlicedPart>& parts);
    // Draws the parts in `color`.
    static void AddSliced(const DrawContext& context, const Rect& rect, const Sprite& sprite, float pixels_per_unit,
                          Color color, bool fill_center);

  private:
    Rect DrawRect(const Rect& local) const;

    Sprite sprite_;
    Type type_ = Type::Simple;
    FillMethod fill_method_ = FillMethod::Radial360;
    FillOrigin fill_origin_ = FillOrigin::Bottom;
    float fill_amount_ = 1;
    bool fill_clockwise_ = true;
    bool preserve_aspect_ = false;
    bool fill_center_ = true;
    float pixels_per_unit_multiplier_ = 1;
};

// A whole texture (a downloaded picture, say), with a choice of the part shown.
class RawImage final : public Behaviour<RawImage, Graphic> {
  public:
    TextureId Texture() const { return texture_; }
    void SetTexture(TextureId texture) { texture_ = texture; }
    Rect UvRect() const { return uv_rect_; }
    void SetUvRect(Rect uv) { uv_rect_ = uv; }

    void Populate(const DrawContext& context) override;

  private:
    TextureId texture_ = kNoTexture;
    Rect uv_rect_{0, 0, 1, 1};
};

}  // namespace engine
