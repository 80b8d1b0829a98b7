#pragma once

// Adds the ad components to the long-lived "Services" object, in wake order: the mediation door
// (AdsManager) with its fake-interstitial panel, the second ad network with its collapsible banner
// and app-open ad, and the consent start-up. Also puts the ad overlays where the stand-in networks
// draw. Call once, before the services object is built.
void AddAdsServices();

// The same part, for a services object built by hand (tests).
namespace engine {
class GameObject;
}
void BuildAdsPart(engine::GameObject& services);
