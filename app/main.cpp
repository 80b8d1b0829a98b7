// Entry point of the game: the command line, the services of this run, then the frame loop (a
// window, or headless).
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/app_runner.h"
#include "app/game_launch.h"
#include "app/game_services.h"
#include "app/options.h"
#include "app/service_options.h"
#include "app/widget_gallery.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/world.h"
#include "platform/services/local_notifications.h"
#include "platform/services/progress_file.h"
#include "platform/services/sqlite_save_store.h"
#include "platform/services/vendors/event_log.h"
#include "platform/services/vendors/vendor_services.h"

int main(int argc, char** argv) {
    engine::AppOptions options;
    ServiceOptions service_options;
    engine::OptionParser parser;
    engine::AddAppOptions(parser, options);
    AddServiceOptions(parser, service_options);
    bool verbose = false;
    parser.Flag("--verbose", "print every log line to the terminal (it always goes to mixmerge.log in the data dir)",
                [&verbose] { verbose = true; });
    std::string error;
    if (!parser.Parse(argc, argv, error)) {
        std::fprintf(stderr, "mixmerge: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(parser.Help("mixmerge").c_str(), stdout);
        return 0;
    }
    if (service_options.list_notifications) {
        return services::PrintNotificationSchedule(service_options.DataDir(), std::cout) < 0 ? 1 : 0;
    }
    if (service_options.list_events) {
        return services::PrintRecentEvents(services::EventLogFile(service_options.DataDir()), std::cout) ? 0
                                                                                                         : 1;
    }

    if (!service_options.export_progress.empty() || !service_options.import_progress.empty()) {
        services::SqliteSaveStore store(service_options.DataDir() / "save.db");
        const services::ProgressOutcome outcome =
            service_options.export_progress.empty()
                ? services::ImportProgress(store, service_options.import_progress)
                : services::ExportProgress(store, service_options.export_progress);
        std::puts(outcome.message.c_str());
        return outcome.ok ? 0 : 1;
    }

    // Every line goes to the data dir's log; the terminal keeps to the start and real faults.
    engine::LogFile::Options log_options;
    log_options.file = service_options.DataDir() / "mixmerge.log";
    log_options.verbose = verbose;
    const engine::LogFile log(log_options);
    engine::Log::Notice("mixmerge: data in " + service_options.DataDir().string() +
                        (log.FileOpen() ? ", log in " + log.File().string() : std::string()));

    GameServices game_services(service_options);
    return engine::RunApp(options, [&game_services, &options](engine::World& world) {
        world.AddFrameCallback(engine::FramePhase::AfterUpdate, [&game_services] {
            const engine::UiSystem* ui = engine::UiSystem::Current();
            if (ui && ui->KeyDown(engine::Key::F9)) game_services.ToggleOffline();
        });
        if (options.gallery) {
            // The gallery is a test screen of the widgets: it gets the devices it draws and plays
            // with, and none of the game's long-lived services (no consent sheet or ads over it).
            game_services.Install();
            engine::BuildWidgetGallery();
        } else {
            InstallGameServices(game_services);
            StartGame(world, static_cast<int>(options.start_scene));
        }
    });
}
