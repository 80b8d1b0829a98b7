/*
 * Shows an owned picture on a pooled object, moves it upwards and then gives the object back. Init
 * has to come before FloatUp, and being disabled or destroyed releases the picture.
 */
#include "emoji/ElementMergeFail.h"

#include "emoji/PictureFetch.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_pool.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/image.h"

namespace Emoji {

void ElementMergeFail::Init(engine::Sprite icon) {
    // A pooled object may be used again, so an earlier picture is released before the new one
    // takes its place.
    ReleasePicture();
    picture_ = std::move(icon);
    if (engine::Image* image = m_IconImage.Get()) image->SetSprite(picture_);
}

void ElementMergeFail::FloatUp() {
    const engine::Vec3 from = Transform().LocalPosition();
    engine::GameObject* self = &Owner();
    engine::TweenLocalMove(Owner(), {from.x, from.y + kRise, from.z}, kRiseSeconds).OnComplete([self] {
        engine::Despawn(self, kLingerSeconds);
    });
}

void ElementMergeFail::OnDisable() {
    // Back in the pool (or the scene ends): the picture is not shown any more.
    ReleasePicture();
}

void ElementMergeFail::OnDestroy() {
    ReleasePicture();
}

void ElementMergeFail::ReleasePicture() {
    // The image lets go of the sprite first, so it does not go on showing a released picture.
    if (engine::Image* image = m_IconImage.Get()) image->SetSprite({});
    ReleaseSprite(picture_);
}

}  // namespace Emoji
