#pragma once

// Tweens of the widgets' own values, built on the engine's generic tweens. Each tween's target is
// the widget: it ends quietly with it and KillTweens(widget) stops it.

#include <string>

#include "platform/engine/tween.h"
#include "platform/engine/ui/audio.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace engine {

inline TweenHandle TweenFillAmount(Image& image, float end, double duration) {
    // The widget is dereferenced only while the tween finds it alive.
    Image* target = &image;
    return TweenFloat(
        target, [target] { return target->FillAmount(); }, [target](float v) { target->SetFillAmount(v); },
        end, duration);
}

inline TweenHandle TweenColor(Graphic& graphic, Color end, double duration) {
    Graphic* target = &graphic;
    return TweenColor(
        target, [target] { return target->GetColor(); }, [target](Color c) { target->SetColor(c); }, end,
        duration);
}

inline TweenHandle TweenFade(Graphic& graphic, float end_alpha, double duration) {
    Graphic* target = &graphic;
    return TweenAlpha(
        target, [target] { return target->GetColor(); }, [target](Color c) { target->SetColor(c); },
        end_alpha, duration);
}

inline TweenHandle TweenFade(CanvasGroup& group, float end_alpha, double duration) {
    CanvasGroup* target = &group;
    return TweenFloat(
        target, [target] { return target->Alpha(); }, [target](float v) { target->SetAlpha(v); }, end_alpha,
        duration);
}

// Types `end` in over the duration; markup costs no time when the text shows rich text.
inline TweenHandle TweenText(Text& text, std::string end, double duration) {
    Text* target = &text;
    return TweenText(
        target, [target] { return target->GetText(); },
        [target](std::string s) { target->SetText(std::move(s)); }, std::move(end), duration,
        text.RichText());
}

inline TweenHandle TweenVolume(AudioSource& source, float end, double duration) {
    AudioSource* target = &source;
    return TweenFloat(
        target, [target] { return target->Volume(); }, [target](float v) { target->SetVolume(v); }, end,
        duration);
}

}  // namespace engine
