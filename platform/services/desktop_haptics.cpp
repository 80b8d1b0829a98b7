/*
 * Plays haptic presets on the first event device that can rumble, and records those played while
 * enabled. Rumble finds the device and uploads the effects once; later calls just start an
 * uploaded effect by its id. Without a device, or with one turned off, Play still records the
 * preset.
 */
#include "platform/services/haptics.h"

#include "platform/engine/log.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <filesystem>

namespace services {

// A force-feedback event device, opened once; one rumble effect uploaded per preset.
struct DesktopHaptics::Rumble {
    int fd = -1;
    // Kernel ids indexed by the preset's numeric value; -1 marks an effect that was not uploaded.
    std::array<int, 3> effects{-1, -1, -1};

    Rumble() {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/input", error)) {
            if (entry.path().filename().string().rfind("event", 0) != 0) continue;
            // Write access is needed both to upload effects and to start them. Devices that cannot
            // be opened this way are skipped.
            const int candidate = open(entry.path().c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
            if (candidate < 0) continue;
            // A bit set with room for bits 0 to FF_MAX. With 64-bit longs, FF_MAX 127 gives (127 +
            // 64) / 64 = 2 words, and FF_RUMBLE 80 is found in word 1, bit 16.
            unsigned long features[(FF_MAX + 8 * sizeof(unsigned long)) / (8 * sizeof(unsigned long))] = {};
            if (ioctl(candidate, EVIOCGBIT(EV_FF, sizeof(features)), features) >= 0 &&
                (features[FF_RUMBLE / (8 * sizeof(unsigned long))] >>
                 (FF_RUMBLE % (8 * sizeof(unsigned long)))) &
                    1) {
                fd = candidate;
                engine::Log::Info("Haptics: rumbling " + entry.path().string());
                break;
            }
            close(candidate);
        }
        if (fd < 0) return;
        // Light, medium, heavy: stronger and longer.
        const struct {
            std::uint16_t strong, weak, milliseconds;
        } presets[3] = {{0x2000, 0x4000, 20}, {0x6000, 0x6000, 40}, {0xc000, 0xa000, 70}};
        for (int i = 0; i < 3; ++i) {
            ff_effect effect{};
            effect.type = FF_RUMBLE;
            // An id of -1 asks the kernel for a new effect slot; a successful upload writes the
            // chosen id back into the struct.
            effect.id = -1;
            effect.u.rumble.strong_magnitude = presets[i].strong;
            effect.u.rumble.weak_magnitude = presets[i].weak;
            effect.replay.length = presets[i].milliseconds;
            if (ioctl(fd, EVIOCSFF, &effect) >= 0) effects[static_cast<std::size_t>(i)] = effect.id;
        }
    }

    ~Rumble() {
        // Closing the device also makes the kernel drop the effects uploaded through it.
        if (fd >= 0) close(fd);
    }

    void Play(HapticPreset preset) {
        const int id = effects[static_cast<std::size_t>(preset)];
        if (fd < 0 || id < 0) return;
        input_event event{};
        event.type = EV_FF;
        event.code = static_cast<std::uint16_t>(id);
        // For a force-feedback event the value is the number of times to play; the effect's own
        // replay length ends it.
        event.value = 1;
        if (write(fd, &event, sizeof(event)) != static_cast<ssize_t>(sizeof(event))) {
            engine::Log::Error("Haptics: the rumble device stopped answering");
        }
    }
};

DesktopHaptics::DesktopHaptics(bool use_rumble_device) {
    if (use_rumble_device) rumble_ = std::make_unique<Rumble>();
}

DesktopHaptics::~DesktopHaptics() = default;

void DesktopHaptics::Play(HapticPreset preset) {
    // Presets asked for while disabled are neither recorded nor played later.
    if (!enabled_) return;
    played_.push_back(preset);
    if (rumble_) rumble_->Play(preset);
}

void DesktopHaptics::SetEnabled(bool enabled) {
    enabled_ = enabled;
}

bool DesktopHaptics::HasRumbleDevice() const {
    return rumble_ && rumble_->fd >= 0;
}

}  // namespace services
