/*
 * Checks how command-line text becomes service options, and how those options become the installed
 * services that the rest of the game reaches through global tables. The option tests go through
 * one helper that parses a full argument list. The installation test follows one data directory
 * through two runs: install, use, tear down, then install again and read back what was saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_services.h"
#include "app/options.h"
#include "app/service_options.h"
#include "emoji/Utilities.h"
#include "platform/services/device_services.h"
#include "platform/services/reachability.h"
#include "platform/services/save_store.h"
#include "platform/services/vendors/vendor_services.h"
#include "tests/support/temp_dir.h"

namespace {

// Registers the app and service options on one parser, as both sets share the command line. The
// app values are dropped on return. The argument array starts with a program name and borrows its
// pointers from args, which outlives the parse.
bool Parse(const std::vector<std::string>& args, ServiceOptions& options, std::string& error) {
    engine::AppOptions app;
    engine::OptionParser parser;
    engine::AddAppOptions(parser, app);
    AddServiceOptions(parser, options);
    std::vector<const char*> argv{"mixmerge"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return parser.Parse(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(ServiceOptions, RefusesValuesThatMeanNothing) {
    const std::vector<std::vector<std::string>> refused = {
        {"--picture-root", "ftp://127.0.0.1/"},
        {"--picture-root", "127.0.0.1:8765/"},
        {"--picture-root", "http://pictures.example.com/"},
        {"--network", "sometimes"},
        {"--review", "maybe"},
        {"--share-command", "   "},
        {"--analytics-platform", "perhaps"},
        {"--remote-config-fetch-limit", "-1"},
        {"--data-dir", ""},
    };
    for (const auto& args : refused) {
        ServiceOptions options;
        std::string error;
        EXPECT_FALSE(Parse(args, options, error)) << args[0] << " " << args[1];
        // The message has to name the option, so that the user knows which argument to correct.
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

TEST(ServiceOptions, ReadsWhatTheRunNeeds) {
    ServiceOptions options;
    std::string error;
    ServiceOptions secure;
    // Parsed into its own options, so the picture root of the second command line starts from
    // defaults.
    ASSERT_TRUE(Parse({"--picture-root", "https://pictures.example.com/mix"}, secure, error)) << error;
    EXPECT_EQ(secure.picture_root, "https://pictures.example.com/mix/");
    ASSERT_TRUE(Parse({"--data-dir", "/tmp/x", "--picture-root", "http://127.0.0.1:8765", "--offline",
                       "--opened-from-notification", "daily", "--share-command", "viewer --new {file}",
                       "--config-url", "http://127.0.0.1:8765/config", "--events"},
                      options, error))
        << error;
    EXPECT_EQ(options.DataDir(), "/tmp/x");
    EXPECT_EQ(options.picture_root, "http://127.0.0.1:8765/") << "the root always ends in /";
    EXPECT_EQ(options.network, services::NetworkReachability::NotReachable);
    EXPECT_EQ(options.opened_from_notification, "daily");
    // The command is split at spaces, and {file} stays as typed.
    EXPECT_EQ(options.share_command, (std::vector<std::string>{"viewer", "--new", "{file}"}));
    EXPECT_EQ(options.vendors.config_url, "http://127.0.0.1:8765/config");
    EXPECT_TRUE(options.list_events);
    EXPECT_FALSE(options.list_notifications);
}

TEST(GameServices, InstallsEveryServiceOnTheDataDirAndTakesThemAwayAgain) {
    test_support::TempDir dir("app");
    ServiceOptions options;
    options.data_dir = dir / "data";
    options.pictures_dir = dir / "pictures";
    options.network = services::NetworkReachability::NotReachable;
    options.picture_root = "http://127.0.0.1:9/";
    // Read before Install, because installing switches the mixed-emoji root to
    // options.picture_root.
    const std::string root_before = Emoji::Utilities::RootUrl();
    {
        GameServices game(options);
        game.Install();
        const services::DeviceServices& devices = services::Devices();
        // Asserted, not just expected, because the store is dereferenced further down.
        ASSERT_NE(devices.save_store, nullptr);
        EXPECT_NE(devices.http, nullptr);
        EXPECT_NE(devices.notifications, nullptr);
        EXPECT_NE(devices.gallery, nullptr);
        EXPECT_NE(devices.share_sheet, nullptr);
        EXPECT_NE(devices.cache, nullptr);
        EXPECT_NE(devices.toast, nullptr);
        EXPECT_NE(devices.haptics, nullptr);
        EXPECT_NE(devices.review, nullptr);
        EXPECT_NE(devices.device_settings, nullptr);
        EXPECT_NE(services::Vendors().remote_config, nullptr);
        EXPECT_NE(services::Vendors().analytics, nullptr);

        ASSERT_NE(devices.reachability, nullptr);
        EXPECT_EQ(devices.reachability->Status(), services::NetworkReachability::NotReachable);
        // One toggle would leave the forced state; the second has to return to it.
        game.ToggleOffline();
        game.ToggleOffline();
        EXPECT_EQ(devices.reachability->Status(), services::NetworkReachability::NotReachable)
            << "toggling twice gives back the forced state";

        // The address is the root, the two codes joined by an underscore, and ".png"; nothing is
        // downloaded here.
        EXPECT_EQ(Emoji::Utilities::GetMixedEmojiUrl("u1f600", "u1f3d6-ufe0f"),
                  "http://127.0.0.1:9/u1f600_u1f3d6-ufe0f.png");
        EXPECT_TRUE(devices.save_store->SaveInt("KeyFistOpenGame", 1));
        EXPECT_TRUE(std::filesystem::exists(options.data_dir / "save.db"));
    }
    // Leaving the block destroyed the GameServices object, which has to clear the global tables so
    // that no caller finds a dead service.
    EXPECT_EQ(services::Devices().save_store, nullptr);
    EXPECT_EQ(services::Vendors().analytics, nullptr);
    Emoji::Utilities::SetRootUrl(root_before);

    // The next run on the same data dir sees what the last one saved.
    GameServices again(options);
    // A new object on the same directory opens the stored data, so the 1 saved above must come
    // back.
    again.Install();
    EXPECT_EQ(services::Devices().save_store->LoadInt("KeyFistOpenGame"), 1);
}

}  // namespace
