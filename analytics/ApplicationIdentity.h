#pragma once

#include <string_view>

// Who the game is to the outside services: its package identifier (build setting
// MIXMERGE_APPLICATION_ID), the app id the attribution service is started with.
struct ApplicationIdentity {
    static std::string_view PackageId();
};
