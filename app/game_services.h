#pragma once

#include <memory>

#include "app/service_options.h"

namespace services {
class CurlHttpClient;
class DesktopDeviceSettings;
class DesktopHaptics;
class DesktopLocalNotifications;
class DesktopPhotoGallery;
class DesktopShareSheet;
class InGameToast;
class InterfaceReachability;
class SaveStore;
class SqliteSaveStore;
class StandInReviewService;
class StandInVendors;
class TemporaryCache;
class PictureCache;
}  // namespace services

// The real services of one run of the game, built from the command line: the SQLite save store
// in the data dir, HTTP on libcurl, the desktop devices and the vendor stand-ins. Install() puts
// them where the game finds them (services::Devices(), services::Vendors(), the emoji picture
// root); the destructor takes them away again. Lives longer than the world that uses them.
class GameServices {
  public:
    explicit GameServices(const ServiceOptions& options);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    void Install();

    // For tests that look at what the run did.
    services::SaveStore& Store();
    services::DesktopHaptics& Haptics() { return *haptics_; }
    services::StandInVendors& Vendors() { return *vendors_; }

    // F9 while playing: go offline, or back to what the network was before.
    void ToggleOffline();

  private:
    ServiceOptions options_;
    std::unique_ptr<services::SqliteSaveStore> save_store_;
    std::unique_ptr<services::CurlHttpClient> http_;
    std::unique_ptr<services::InterfaceReachability> reachability_;
    std::unique_ptr<services::DesktopLocalNotifications> notifications_;
    std::unique_ptr<services::DesktopPhotoGallery> gallery_;
    std::unique_ptr<services::TemporaryCache> cache_;
    std::unique_ptr<services::PictureCache> picture_cache_;
    std::unique_ptr<services::DesktopShareSheet> share_sheet_;
    std::unique_ptr<services::InGameToast> toast_;
    std::unique_ptr<services::DesktopHaptics> haptics_;
    std::unique_ptr<services::StandInReviewService> review_;
    std::unique_ptr<services::DesktopDeviceSettings> device_settings_;
    std::unique_ptr<services::StandInVendors> vendors_;
};
