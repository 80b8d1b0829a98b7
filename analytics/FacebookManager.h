#pragma once

#include "platform/engine/component.h"

// Reports app activation to the social platform's SDK, initialising the SDK first when needed.
class FacebookManager : public engine::Behaviour<FacebookManager> {
  protected:
    void Awake() override;

  private:
    void OnInitialized();
    void OnVisibilityChanged(bool gameShown);
};
