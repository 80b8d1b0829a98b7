#pragma once

namespace services {

class DeviceSettings;
class Haptics;
class HttpClient;
class LocalNotifications;
class PhotoGallery;
class PictureCache;
class Reachability;
class ReviewService;
class SaveStore;
class ShareSheet;
class TemporaryCache;
class Toast;

// The device and platform services the game reaches through one default instance, so any game
// component finds the store, the network and the device features without being wired to them.
// The app fills it at start-up with the desktop adapters; a phone port fills it with its own;
// tests fill what they need. An empty slot means "not available": callers log and carry on.
// Main thread only. The save store here is the only one: the vendor services cache in it too.
struct DeviceServices {
    SaveStore* save_store = nullptr;
    HttpClient* http = nullptr;
    Reachability* reachability = nullptr;
    LocalNotifications* notifications = nullptr;
    PhotoGallery* gallery = nullptr;
    ShareSheet* share_sheet = nullptr;
    TemporaryCache* cache = nullptr;
    PictureCache* picture_cache = nullptr;  // mixed pictures downloaded before
    Toast* toast = nullptr;
    Haptics* haptics = nullptr;
    ReviewService* review = nullptr;
    DeviceSettings* device_settings = nullptr;
};

DeviceServices& Devices();

}  // namespace services
