#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/reachability.h"
#include "platform/services/review_service.h"
#include "platform/services/vendors/vendor_services.h"

namespace engine {
class OptionParser;
}

// What the command line says about the services of one run: where the player's data lives, which
// servers to talk to, and how the stand-in devices and vendors behave.
struct ServiceOptions {
    std::filesystem::path data_dir;                        // empty: the user data dir
    std::filesystem::path pictures_dir;                    // empty: the user's pictures folder
    std::string picture_root;                              // empty: the built-in root
    std::optional<services::NetworkReachability> network;  // forced reachability; empty: the real check
    std::optional<std::string> opened_from_notification;
    services::StandInReviewSettings review;
    std::vector<std::string> share_command;  // argv; "{file}" stands for the shared files
    services::StandInVendorSettings vendors;

    // One-shot commands: print and quit instead of playing.
    bool list_notifications = false;
    bool list_events = false;
    std::filesystem::path export_progress;  // write the player's progress to this file and quit
    std::filesystem::path import_progress;  // replace the player's progress with this file and quit

    // data_dir, or the user data dir when none was given.
    std::filesystem::path DataDir() const;
};

// Registers the service options onto `parser`, writing into `options`.
void AddServiceOptions(engine::OptionParser& parser, ServiceOptions& options);
