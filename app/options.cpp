/*
 * Keeps the command line as a table of named options, each with an action, and checks the
 * arguments against it. Flag and Value add rows, AddAppOptions adds the app's own, and Parse runs
 * a row's action as soon as it meets the name. The app's actions write through a captured
 * reference, so the AppOptions must still exist when Parse runs. Arguments go left to right: a
 * later repeat overwrites an earlier one, and those before a failing argument have already taken
 * effect.
 */
#include "app/options.h"

#include <charconv>

namespace engine {
namespace {

// Accepts the text only if all of it is one decimal number: "12px", " 5", "+5", an empty text and
// a number too big for long all fail. `out` is written only on success, so a default in it
// survives a bad value.
bool ParseLong(std::string_view text, long& out, long min) {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min) return false;
    out = value;
    return true;
}

}  // namespace

void OptionParser::Flag(std::string name, std::string help, FlagAction action) {
    options_.push_back({std::move(name), {}, std::move(help), std::move(action), {}});
}

// `value_name` must not be empty, because Parse tells a flag from a value option by that alone.
void OptionParser::Value(std::string name, std::string value_name, std::string help, ValueAction action) {
    options_.push_back({std::move(name), std::move(value_name), std::move(help), {}, std::move(action)});
}

bool OptionParser::Parse(int argc, const char* const* argv, std::string& error) const {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view inline_value;
        bool has_inline = false;
        // Splits at the first '=', so "--script=a=b" gives the name "--script" and the value
        // "a=b".
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
            inline_value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            has_inline = true;
        }
        const Option* match = nullptr;
        for (const Option& option : options_) {
            // The search runs on after a match, so of two rows with the same name the one added
            // last is used.
            if (option.name == arg) match = &option;
        }
        if (!match) {
            error = "unknown option " + std::string(arg) + " (see --help)";
            return false;
        }
        if (match->value_name.empty()) {
            if (has_inline) {
                error = std::string(arg) + " takes no value";
                return false;
            }
            match->flag();
            continue;
        }
        std::string_view value = inline_value;
        // has_inline, not an empty value, decides this: "--script=" passes an empty text to the
        // action instead of taking the next argument.
        if (!has_inline) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs " + match->value_name;
                return false;
            }
            // The next argument is taken whatever it looks like, so "--script --mute" names a file
            // "--mute" and doesn't mute.
            value = argv[++i];
        }
        if (!match->value(value)) {
            error = "bad value for " + std::string(arg) + ": " + std::string(value);
            return false;
        }
    }
    return true;
}

std::string OptionParser::Help(std::string_view program) const {
    std::string text = "usage: " + std::string(program) + " [options]\n";
    for (const Option& option : options_) {
        std::string left = "  " + option.name;
        if (!option.value_name.empty()) left += " " + option.value_name;
        // Pads only, never cuts: "  --size WxH" has 12 characters and gets 24 spaces, while a
        // longer left side pushes its help text to the right.
        if (left.size() < 36) left.resize(36, ' ');
        text += left + " " + option.help + "\n";
    }
    return text;
}

void AddAppOptions(OptionParser& parser, AppOptions& options) {
    parser.Flag("--help", "show this help", [&options] { options.help = true; });
    parser.Flag("--headless", "run without a window, at a fixed frame step, silent",
                [&options] { options.headless = true; });
    parser.Value("--script", "FILE", "run automation commands from FILE, then quit (exit 1 if one fails)",
                 [&options](std::string_view value) {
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
                     // "540x960" splits into "540" and "960". A second 'x' stays in the height,
                     // which ParseLong then refuses.
                     std::size_t x = value.find('x');
                     if (x == std::string_view::npos) return false;
                     long w = 0;
                     long h = 0;
                     if (!ParseLong(value.substr(0, x), w, 16) || !ParseLong(value.substr(x + 1), h, 16))
                         return false;
                     // Both sides must lie in 16 to 8192 before either is stored, which also keeps
                     // the casts to int in range.
                     if (w > 8192 || h > 8192) return false;
                     options.width = static_cast<int>(w);
                     options.height = static_cast<int>(h);
                     return true;
                 });
    // Zero passes but a negative count doesn't, so the default of -1 still means that no count was
    // given.
    parser.Value("--frames", "N", "quit after N frames (headless default: 1 when there is no script)",
                 [&options](std::string_view value) { return ParseLong(value, options.frames, 0); });
    parser.Value("--scene", "N",
                 "play-testing: start in scene N (0 home, 1 Emoji, 2 Alchemy), past the loading screen",
                 [&options](std::string_view value) {
                     // ParseLong checks only the lower bound and stores the number; the second
                     // test turns down 3 and above, which makes Parse fail.
                     return ParseLong(value, options.start_scene, 0) && options.start_scene <= 2;
                 });
    parser.Flag("--gallery", "show the widget gallery (a test screen of every widget)",
                [&options] { options.gallery = true; });
    parser.Flag("--mute", "do not open audio", [&options] { options.audio = false; });
}

}  // namespace engine
