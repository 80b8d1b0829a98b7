/*
 * Draws a centred grid of untextured squares over the panel's local rectangle, faded by the
 * context's alpha.
 */
#include "alchemy/WorkspaceDots.h"

namespace Little {

void WorkspaceDots::Populate(const engine::DrawContext& context) {
    engine::Color color = DrawColor();
    color.a *= context.alpha;
    // The spacing check also guards the divisions below.
    if (color.a <= 0 || spacing <= 0) return;
    const engine::Rect rect = context.local_rect;
    // Centred, so the margins on both sides match.
    const int columns = static_cast<int>(rect.w / spacing);
    const int rows = static_cast<int>(rect.h / spacing);
    // The dots span one gap fewer than their count: width 500 at spacing 48 gives 10 columns
    // spanning 432, so 34 remain on each side.
    const float x0 = rect.x + (rect.w - static_cast<float>(columns - 1) * spacing) / 2;
    const float y0 = rect.y + (rect.h - static_cast<float>(rows - 1) * spacing) / 2;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const float x = x0 + static_cast<float>(column) * spacing;
            const float y = y0 + static_cast<float>(row) * spacing;
            context.AddRect({x - dot / 2, y - dot / 2, dot, dot}, engine::kNoTexture, color);
        }
    }
}

}  // namespace Little
