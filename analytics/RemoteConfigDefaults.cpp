/*
 * Hands out the ad-unit ids fixed at build time, one function for each macro.
 */
#include "analytics/RemoteConfigDefaults.h"

std::string_view RemoteConfigDefaults::OPEN_AD_UNIT_ID() {
    // The view does not own its text, so the macro must expand to something that lives as long as
    // the program, such as a string literal.
    return MIXMERGE_OPEN_AD_UNIT_ID;
}
std::string_view RemoteConfigDefaults::OPEN_AD_UNIT_ID_IOS() {
    return MIXMERGE_OPEN_AD_UNIT_ID_IOS;
}
std::string_view RemoteConfigDefaults::NATIVE_AD_UNIT_ID() {
    return MIXMERGE_NATIVE_AD_UNIT_ID;
}
std::string_view RemoteConfigDefaults::NATIVE_AD_UNIT_ID_IOS() {
    return MIXMERGE_NATIVE_AD_UNIT_ID_IOS;
}
std::string_view RemoteConfigDefaults::BANNER_AD_UNIT_ID_COLLAPSIBLE_IOS() {
    return MIXMERGE_BANNER_AD_UNIT_ID_COLLAPSIBLE_IOS;
}
std::string_view RemoteConfigDefaults::BANNER_AD_UNIT_ID_COLLAPSIBLE() {
    return MIXMERGE_BANNER_AD_UNIT_ID_COLLAPSIBLE;
}
