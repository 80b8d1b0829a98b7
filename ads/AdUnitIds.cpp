/*
 * Gives the constants their text from preprocessor macros, so each macro must be defined with a
 * string when the code is compiled, and a changed key or id takes effect only after a rebuild.
 */
#include "ads/AdUnitIds.h"

const char* const AdUnitIds::MediationSdkKey = MIXMERGE_MEDIATION_SDK_KEY;
const char* const AdUnitIds::BannerAdUnitId = MIXMERGE_MEDIATION_BANNER_ID;
const char* const AdUnitIds::InterstitialAdUnitId = MIXMERGE_MEDIATION_INTERSTITIAL_ID;
const char* const AdUnitIds::RewardedAdUnitId = MIXMERGE_MEDIATION_REWARDED_ID;
const char* const AdUnitIds::MrecAdUnitId = MIXMERGE_MEDIATION_MREC_ID;
const char* const AdUnitIds::AppOpenAdUnitId = MIXMERGE_MEDIATION_APP_OPEN_ID;
const char* const AdUnitIds::NetworkInterstitialAdUnitId = MIXMERGE_NETWORK_INTERSTITIAL_ID;
const char* const AdUnitIds::NetworkRewardedSampleAdUnitId = MIXMERGE_NETWORK_REWARDED_SAMPLE_ID;
const char* const AdUnitIds::NetworkBannerAdUnitId = MIXMERGE_NETWORK_BANNER_ID;
const char* const AdUnitIds::TestDeviceId = MIXMERGE_TEST_DEVICE_ID;
