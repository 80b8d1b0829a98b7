#pragma once

// Build settings: the mediation service's SDK key and ad-unit ids, the second network's ids and
// the test device. The defaults are obviously fake; a real build sets them on the cmake line.
struct AdUnitIds {
    static const char* const MediationSdkKey;
    static const char* const BannerAdUnitId;
    static const char* const InterstitialAdUnitId;
    static const char* const RewardedAdUnitId;
    static const char* const MrecAdUnitId;
    static const char* const AppOpenAdUnitId;
    // The second network.
    static const char* const NetworkInterstitialAdUnitId;
    static const char* const NetworkRewardedSampleAdUnitId;
    static const char* const NetworkBannerAdUnitId;
    static const char* const TestDeviceId;
};
