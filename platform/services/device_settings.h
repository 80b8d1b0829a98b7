#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace services {

// Screens of the device outside the game: Wi-Fi settings and the game's store page.
class DeviceSettings {
  public:
    virtual ~DeviceSettings() = default;
    // False (logged) when nothing could be opened.
    virtual bool OpenWifiSettings() = 0;
    virtual bool OpenStorePage(std::string_view uri) = 0;
};

// The desktop forms: the desktop's network settings program if one is installed (or the
// command given), else a log line; the store page is logged, or handed to a command with
// "{uri}" in its arguments. Programs run without a shell.
class DesktopDeviceSettings final : public DeviceSettings {
  public:
    explicit DesktopDeviceSettings(std::vector<std::string> wifi_command = {},
                                   std::vector<std::string> store_command = {});

    bool OpenWifiSettings() override;
    bool OpenStorePage(std::string_view uri) override;

    // The network settings program this desktop has, if any.
    static std::vector<std::string> DetectWifiCommand();

    int WifiOpened() const { return wifi_opened_; }
    const std::vector<std::string>& StorePagesOpened() const { return store_pages_; }

  private:
    std::vector<std::string> wifi_command_;
    std::vector<std::string> store_command_;
    int wifi_opened_ = 0;
    std::vector<std::string> store_pages_;
};

}  // namespace services
