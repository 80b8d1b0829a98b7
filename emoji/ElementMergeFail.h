#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/textures.h"

namespace engine {
class Image;
}

namespace Emoji {

// The picture that floats up from a refused pair that was made before. It owns the picture's
// texture and releases it when it goes back to the pool.
class ElementMergeFail final : public engine::Behaviour<ElementMergeFail> {
  public:
    // Scene settings.
    engine::Handle<engine::Image> m_IconImage;

    void Init(engine::Sprite icon);
    // Up 180 units over 0.35 s, then 300 ms later back to the pool.
    void FloatUp();

    static constexpr float kRise = 180;
    static constexpr double kRiseSeconds = 0.35;
    static constexpr double kLingerSeconds = 0.3;

  protected:
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void ReleasePicture();
    engine::Sprite picture_;
};

}  // namespace Emoji
