#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/sequence.h"

namespace engine {
class Text;
}

// A label that slides in and counts down "Ads start after : 3s" ... "0s", then slides away.
class AdsWarning : public engine::Behaviour<AdsWarning> {
  public:
    engine::Handle<engine::Text> _tmpContent;
    engine::Vec3 _posShow{};
    engine::Vec3 _posHide{};
    float _time = 0.3f;

    void Show();
    void Hide();

  protected:
    void Awake() override;

  private:
    engine::Sequence CountDown();
    void SlideTo(engine::Vec3 position);

    engine::Handle<engine::GameObject> _rect;
    engine::JobHandle countdown_;
};
