#pragma once

#include "kit/Theme.h"

class PanelNoInternet;

// Builds the connectivity gate as its own screen above everything else of the current scene, in
// the scene's colours. Every scene in which the game can run offline gets one.
PanelNoInternet* AddPanelNoInternet(const theme::Palette& palette);
