/*
 * Registers the app's own command-line options. Each callback writes into `options` by reference
 * when the parser meets its option, so `options` must outlive the parsing. A value callback
 * returns false to refuse what was typed.
 */
#include "app/options.h"

namespace engine {

void AddAppOptions(OptionParser& parser, AppOptions& options) {
    parser.Flag("--help", "show this help", [&options] { options.help = true; });
    parser.Flag("--headless", "run without a window, at a fixed frame step, silent",
                [&options] { options.headless = true; });
    parser.Value("--script", "FILE", "run automation commands from FILE, then quit (exit 1 if one fails)",
                 [&options](std::string_view value) {
                     // The value is stored before it is checked; an empty file name is still
                     // refused.
                     options.script = std::string(value);
                     return !value.empty();
                 });
    parser.Value("--screenshot", "FILE", "write the last frame to FILE (PNG) when quitting",
                 [&options](std::string_view value) {
                     options.screenshot = std::string(value);
                     return !value.empty();
                 });
    parser.Value("--size", "WxH", "window size in points, or headless frame in pixels (default 540x960)",
                 [&options](std::string_view value) {
                     // The limits are 16 and 8192, so 540x960 passes and 8x960 does not.
                     return ParseSize(value, options.width, options.height, 16, 8192);
                 });
    // Starting at 0 keeps the default of -1 free to mean that no count was given.
    parser.Value("--frames", "N", "quit after N frames (headless default: 1 when there is no script)",
                 [&options](std::string_view value) { return ParseNumber(value, options.frames, 0L); });
    // The range of 0 to 2 also makes the later cast from long to int lossless.
    parser.Value(
        "--scene", "N",
        "play-testing: start in scene N (0 home, 1 Emoji, 2 Alchemy), past the loading screen",
        [&options](std::string_view value) { return ParseNumber(value, options.start_scene, 0L, 2L); });
    parser.Flag("--gallery", "show the widget gallery (a test screen of every widget)",
                [&options] { options.gallery = true; });
    parser.Flag("--mute", "do not open audio", [&options] { options.audio = false; });
}

}  // namespace engine
