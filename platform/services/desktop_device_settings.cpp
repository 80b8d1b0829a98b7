/*
 * Opens network settings and store pages by starting desktop programs, and records each request
 * whether or not a program runs. The constructor settles the commands once; the two Open methods
 * then pass them to SpawnProcess.
 */
#include "platform/services/device_settings.h"

#include "platform/engine/log.h"
#include "platform/services/process_spawn.h"

namespace services {

DesktopDeviceSettings::DesktopDeviceSettings(std::vector<std::string> wifi_command,
                                             std::vector<std::string> store_command)
    : wifi_command_(wifi_command.empty() ? DetectWifiCommand() : std::move(wifi_command)),
      store_command_(std::move(store_command)) {}

// The first program found wins, so the order is the preference. An empty result makes
// OpenWifiSettings return false.
std::vector<std::string> DesktopDeviceSettings::DetectWifiCommand() {
    if (ProgramExists("gnome-control-center")) return {"gnome-control-center", "wifi"};
    if (ProgramExists("nm-connection-editor")) return {"nm-connection-editor"};
    if (ProgramExists("systemsettings")) return {"systemsettings", "kcm_networkmanagement"};
    return {};
}

bool DesktopDeviceSettings::OpenWifiSettings() {
    ++wifi_opened_;
    if (wifi_command_.empty()) {
        // Nothing opened: the caller tells the player to go there themselves.
        engine::Log::Info("Wi-Fi settings: no network settings program here");
        return false;
    }
    engine::Log::Info("Wi-Fi settings: starting " + wifi_command_.front());
    return SpawnProcess(wifi_command_);
}

bool DesktopDeviceSettings::OpenStorePage(std::string_view uri) {
    store_pages_.emplace_back(uri);
    engine::Log::Info("Store page: " + std::string(uri));
    // With no command configured, recording the page counts as success.
    if (store_command_.empty()) return true;
    std::vector<std::string> argv;
    for (std::string arg : store_command_) {
        // Replaces the first "{uri}" in each argument; 5 is the length of that marker. The address
        // stays inside its one argument, so spaces in it do not split it.
        const std::size_t at = arg.find("{uri}");
        if (at != std::string::npos) arg.replace(at, 5, uri);
        argv.push_back(std::move(arg));
    }
    return SpawnProcess(argv);
}

}  // namespace services
