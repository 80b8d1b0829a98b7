#pragma once

#include <memory>
#include <vector>

namespace services {

enum class HapticPreset { LightImpact, MediumImpact, HeavyImpact };

// Touch feedback: three impact strengths and one global switch.
class Haptics {
  public:
    virtual ~Haptics() = default;
    virtual void Play(HapticPreset preset) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
};

// The desktop haptics: records every impact that played (while enabled) and, if the machine
// has a force-feedback device (a gamepad with rumble), rumbles it.
class DesktopHaptics final : public Haptics {
  public:
    explicit DesktopHaptics(bool use_rumble_device = true);
    ~DesktopHaptics() override;
    DesktopHaptics(const DesktopHaptics&) = delete;
    DesktopHaptics& operator=(const DesktopHaptics&) = delete;

    void Play(HapticPreset preset) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return enabled_; }

    const std::vector<HapticPreset>& Played() const { return played_; }
    bool HasRumbleDevice() const;

  private:
    struct Rumble;
    bool enabled_ = true;
    std::vector<HapticPreset> played_;
    std::unique_ptr<Rumble> rumble_;
};

}  // namespace services
