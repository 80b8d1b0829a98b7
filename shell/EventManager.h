#pragma once

#include "platform/engine/static_event.h"

// Game-wide notifications that belong to no one screen.
struct EventManager {
    // Raised after every scene load (by GameManager), for whoever wants to act once a scene is up.
    static engine::StaticEvent OnGameReady;
};
