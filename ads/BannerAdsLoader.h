#pragma once

#include "platform/engine/component.h"

// Put on a screen element: the mediation banner shows while the element is visible.
class BannerAdsLoader : public engine::Behaviour<BannerAdsLoader> {
  protected:
    void OnEnable() override;
    void OnDisable() override;
};
