#pragma once

#include "platform/engine/component.h"

namespace Emoji {

class Element;

// The first-launch tutorial of the Emoji mode. The play screen calls its steps at fixed moments;
// the steps themselves come with the tutorial (they do nothing yet).
class TuTController final : public engine::Behaviour<TuTController> {
  public:
    bool isStep2Tut = false;

    void Step1Tut() {}
    void Step2Tut(Element& /*element*/) {}
    void Step3Tut() {}
    void Step4Tut() {}
    void Step5Tut() {}
};

}  // namespace Emoji
