// Entry point of the game: the command line, then the frame loop (a window, or headless).
#include <cstdio>
#include <string>

#include "app/app_runner.h"
#include "app/options.h"
#include "app/widget_gallery.h"

int main(int argc, char** argv) {
    engine::AppOptions options;
    engine::OptionParser parser;
    engine::AddAppOptions(parser, options);
    std::string error;
    if (!parser.Parse(argc, argv, error)) {
        std::fprintf(stderr, "mixmerge: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(parser.Help("mixmerge").c_str(), stdout);
        return 0;
    }
    // Until the game's scenes are wired in, the gallery is the only screen there is.
    return engine::RunApp(options, [](engine::World&) { engine::BuildWidgetGallery(); });
}
