/*
 * Holds the single definition of the event that raisers and subscribers share.
 */
#include "shell/EventManager.h"

engine::StaticEvent EventManager::OnGameReady;
