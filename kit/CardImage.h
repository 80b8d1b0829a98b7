#pragma once

#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"

namespace kit {

// A rounded card, pill or circle: the rounded sprite sliced at `radius`, with an optional soft
// shadow below it and an optional solid lip (the darker edge under a button that makes it read
// as pressable). Both are drawn by the card itself, so they move, scale and fade with it. Only a
// solid card casts its shadow (see-through would show it through the card).
class CardImage final : public engine::Behaviour<CardImage, engine::Image> {
  public:
    float Radius() const { return radius_; }
    // Takes the rounded sprite when there is one (plain colour otherwise).
    void SetRadius(float radius);
    bool HasShadow() const { return shadow_; }
    void SetShadow(bool shadow) { shadow_ = shadow; }
    engine::Color LipColor() const { return lip_color_; }
    float LipDepth() const { return lip_depth_; }
    void SetLip(engine::Color color, float depth) {
        lip_color_ = color;
        lip_depth_ = depth;
    }

    void Populate(const engine::DrawContext& context) override;

  private:
    float radius_ = 0;
    bool shadow_ = false;
    engine::Color lip_color_ = engine::Color::Clear();
    float lip_depth_ = 0;
};

// The vertical background gradient of a mode, from `top` to `bottom`, over its whole rect.
class Gradient final : public engine::Behaviour<Gradient, engine::Graphic> {
  public:
    void SetColors(engine::Color top, engine::Color bottom) {
        top_ = top;
        bottom_ = bottom;
    }
    engine::Color Top() const { return top_; }
    engine::Color Bottom() const { return bottom_; }
    void Populate(const engine::DrawContext& context) override;

  private:
    engine::Color top_ = engine::Color::White();
    engine::Color bottom_ = engine::Color::White();
};

// Draws the text of the Text on the same object again behind it, shifted a few units in eight
// directions in `color`: the darker outline of a label on a bright button. Add it before the
// Text so it draws first; it follows every change of the text.
class TextOutline final : public engine::Behaviour<TextOutline, engine::Graphic> {
  public:
    float Width() const { return width_; }
    void SetWidth(float units) { width_ = units; }
    void Populate(const engine::DrawContext& context) override;

  private:
    float width_ = 2;
};

}  // namespace kit
