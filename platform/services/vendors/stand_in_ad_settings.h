#pragma once

#include <cstdint>
#include <string_view>

namespace services {

// How the stand-in ad networks and consent service behave: the answers a real network gives on a
// good or a bad day. Set from the command line.
struct StandInAdSettings {
    // --no-ads: both networks answer every load with "no fill", and no consent is asked.
    bool enabled = true;
    // Real seconds before a load, an initialisation or a consent answer arrives.
    double load_latency = 1.5;
    // Share of loads that bring an ad (0 to 1).
    double fill_rate = 0.85;
    // Share of shows that fail to display (0 to 1).
    double display_failure_rate = 0;
    // Revenue of one full-screen impression in US dollars; banners earn a twentieth of it.
    double revenue_min = 0.002;
    double revenue_max = 0.03;
    // Real seconds before the close button of an interstitial or app-open ad appears, and the
    // length of a rewarded ad.
    double close_delay = 5;
    double reward_seconds = 10;
    // 0 picks a new seed every run.
    std::uint32_t seed = 0;

    enum class NetworkInit { Ok, Fail, Never };
    NetworkInit network_init = NetworkInit::Ok;

    // Eea: consent is required (the form shows until the player answers, privacy options exist);
    // Other: consent is not required.
    enum class Region { Eea, Other };
    Region region = Region::Eea;
    // Who answers the consent form: the player, the stand-in (accept or decline after
    // `form_delay` real seconds), or nobody (the consent service never answers, as offline).
    enum class FormAnswer { Player, Accept, Decline, Never };
    FormAnswer form_answer = FormAnswer::Player;
    double form_delay = 2;
};

// Parses "eea"/"other", "player"/"accept"/"decline"/"never", "ok"/"fail"/"never", "0.002-0.03".
bool ParseRegion(std::string_view text, StandInAdSettings::Region& out);
bool ParseFormAnswer(std::string_view text, StandInAdSettings::FormAnswer& out);
bool ParseNetworkInit(std::string_view text, StandInAdSettings::NetworkInit& out);
bool ParseRevenueRange(std::string_view text, double& min, double& max);

}  // namespace services
