/*
 * Builds the services of one run from the command line's options and lends them to the game. The
 * constructor makes each service and keeps it in a unique_ptr, but the game sees none of them
 * until Install() writes plain pointers into the shared device table. The table owns nothing, so
 * this object has to live for as long as the game uses those pointers. Reachability, the save
 * store and the vendors stay within reach of the owner afterwards, so the F9 toggle and the tests
 * act on the same objects the game uses.
 */
#include "app/game_services.h"

#include <system_error>

#include "emoji/Utilities.h"
#include "platform/engine/log.h"
#include "platform/services/curl_http_client.h"
#include "platform/services/data_dirs.h"
#include "platform/services/device_services.h"
#include "platform/services/device_settings.h"
#include "platform/services/haptics.h"
#include "platform/services/local_notifications.h"
#include "platform/services/photo_gallery.h"
#include "platform/services/picture_cache.h"
#include "platform/services/reachability.h"
#include "platform/services/review_service.h"
#include "platform/services/share_sheet.h"
#include "platform/services/sqlite_save_store.h"
#include "platform/services/temporary_cache.h"
#include "platform/services/toast.h"

GameServices::GameServices(const ServiceOptions& options) : options_(options) {
    const std::filesystem::path data_dir = options_.DataDir();
    // The error_code form does not throw, and a folder that already exists is no error. On a real
    // failure the run logs it and carries on to open its services.
    std::error_code error;
    std::filesystem::create_directories(data_dir, error);
    if (error)
        engine::Log::Error("Data dir " + data_dir.string() + " could not be created: " + error.message());

    save_store_ = std::make_unique<services::SqliteSaveStore>(data_dir / "save.db");
    http_ = std::make_unique<services::CurlHttpClient>();

    reachability_ = std::make_unique<services::InterfaceReachability>();
    // Without a forced state no override is set, so the real check answers.
    if (options_.network) reachability_->SetOverride(options_.network);

    services::DesktopNotificationSettings notification_settings;
    notification_settings.data_dir = data_dir;
    notification_settings.opened_from = options_.opened_from_notification;
    notifications_ = std::make_unique<services::DesktopLocalNotifications>(std::move(notification_settings));

    // With a data dir of its own a run keeps its cache there too, so play-testing leaves the
    // user's folders alone.
    const std::filesystem::path cache_dir =
        options_.data_dir.empty() ? services::DefaultCacheDir() : data_dir / "cache";
    cache_ = std::make_unique<services::TemporaryCache>(cache_dir);
    // Beside the save store but apart from it: the made emojis are the player's, these can go.
    picture_cache_ = std::make_unique<services::PictureCache>(
        data_dir / "mixed-pictures", services::PictureCache::Megabytes(services::PictureCache::kDefaultMegabytes));
    gallery_ = std::make_unique<services::DesktopPhotoGallery>(
        options_.pictures_dir.empty() ? services::DefaultPicturesDir() : options_.pictures_dir);
    // The share sheet gets the same folder as the temporary cache, so with --data-dir its files
    // also stay inside the run's own folder.
    share_sheet_ = std::make_unique<services::DesktopShareSheet>(cache_dir, options_.share_command);
    toast_ = std::make_unique<services::InGameToast>();
    haptics_ = std::make_unique<services::DesktopHaptics>();
    review_ = std::make_unique<services::StandInReviewService>(options_.review);
    device_settings_ = std::make_unique<services::DesktopDeviceSettings>(
        services::DesktopDeviceSettings::DetectWifiCommand());

    // A copy, so options_ keeps what the command line said while the resolved data dir is filled
    // in here.
    services::StandInVendorSettings vendor_settings = options_.vendors;
    vendor_settings.data_dir = data_dir;
    // The vendors borrow the HTTP client by reference. vendors_ is declared after http_ and
    // members are destroyed in reverse order, so the client outlives them; keep that order.
    vendors_ = std::make_unique<services::StandInVendors>(std::move(vendor_settings), *http_);
}

GameServices::~GameServices() {
    // The destructor body runs before the members go, so the table is emptied while its pointers
    // are still valid.
    services::Devices() = {};
}

void GameServices::Install() {
    services::DeviceServices& devices = services::Devices();
    devices.save_store = save_store_.get();
    devices.http = http_.get();
    devices.reachability = reachability_.get();
    devices.notifications = notifications_.get();
    devices.gallery = gallery_.get();
    devices.share_sheet = share_sheet_.get();
    devices.cache = cache_.get();
    devices.picture_cache = picture_cache_.get();
    devices.toast = toast_.get();
    devices.haptics = haptics_.get();
    devices.review = review_.get();
    devices.device_settings = device_settings_.get();
    vendors_->Install();
    // An empty root means none was given, and the one already in use stays.
    if (!options_.picture_root.empty()) Emoji::Utilities::SetRootUrl(options_.picture_root);
}

services::SaveStore& GameServices::Store() {
    return *save_store_;
}

void GameServices::ToggleOffline() {
    reachability_->ToggleOffline();
}
