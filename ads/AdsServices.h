#pragma once

// Adds the ad components to the long-lived "Services" object: the mediation door (AdsManager),
// the second ad network with its collapsible banner and app-open ad, and the consent start-up.
// Call once, before the services object is built.
void AddAdsServices();
