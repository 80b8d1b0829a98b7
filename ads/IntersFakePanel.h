#pragma once

namespace engine {
class GameObject;
}
class AdsManager;

// Builds, under the services object, the full-screen panel that stands in for a missing
// interstitial (an MREC shows on it, its close button comes after a delay) and the hidden
// "ads start after" label, and hands them to `ads`.
void BuildIntersFakePanel(engine::GameObject& services, AdsManager& ads);
