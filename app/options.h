#pragma once

#include <string>

#include "platform/engine/option_parser.h"

namespace engine {

struct AppOptions {
    bool help = false;
    bool headless = false;
    bool gallery = false;
    std::string script;      // run these automation commands, then quit
    std::string screenshot;  // write the last frame here when quitting
    int width = 540;         // window size in points, or the headless frame in pixels
    int height = 960;
    long frames = -1;  // quit after this many frames (headless default: 1)
    long start_scene = 0;  // play-testing: go straight on from the home scene to this one
    bool audio = true;
};

// Registers the app's own options onto `parser`, writing into `options`.
void AddAppOptions(OptionParser& parser, AppOptions& options);

}  // namespace engine
