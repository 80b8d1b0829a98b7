#pragma once

#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/textures.h"

namespace engine {

// A sprite (or plain colour when it has none), drawn whole or partly filled.
class Image : public Behaviour<Image, Graphic> {
  public:
    enum class Type { Simple, Filled };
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

    // Sizes the rect to the sprite's pixel size (one pixel per canvas unit).
    void SetNativeSize();

    void Populate(const DrawContext& context) override;

    // The filled part of `rect` as a polygon (a fan around the first point for radial fills),
    // with texture coordinates inside `uv`. Exposed so the fill geometry can be tested on its own.
    static void FillPolygon(const Rect& rect, const Rect& uv, FillMethod method, FillOrigin origin,
                            float amount, bool clockwise, std::vector<DrawVertex>& out);

  private:
    Rect DrawRect(const Rect& local) const;

    Sprite sprite_;
    Type type_ = Type::Simple;
    FillMethod fill_method_ = FillMethod::Radial360;
    FillOrigin fill_origin_ = FillOrigin::Bottom;
    float fill_amount_ = 1;
    bool fill_clockwise_ = true;
    bool preserve_aspect_ = false;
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
