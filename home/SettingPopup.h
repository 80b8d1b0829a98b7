#pragma once

#include "platform/engine/component.h"

// Marks the home screen's settings panel; what the panel does lives in Emoji::SettingController.
class SettingPopup : public engine::Behaviour<SettingPopup> {};
