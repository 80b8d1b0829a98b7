#pragma once

#include "analytics/RemoteConfigControl.h"

// The remote switches and timers as they are at the moment of reading; the built-in defaults when
// remote configuration is not running (tests of one component, a broken start).
template <class Read>
auto ReadRemoteConfig(Read read) {
    if (RemoteConfigControl::Instance) return read(*RemoteConfigControl::Instance);
    const RemoteConfigControl defaults;
    return read(defaults);
}
