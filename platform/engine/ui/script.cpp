/*
 * Runs a plain-text script of UI steps and checks, one command per line, against an Automation
 * object. RunScript cuts off a line, has Tokens split it into words, and picks the branch whose
 * name and argument count match. Number, Point and KeyNamed turn words into values and return
 * nothing for bad input, which becomes an error before the automation is called. The first failing
 * line ends the run; its number and message go into the result beside the output gathered so far.
 * Lines run strictly in order, so a check sees the state left by the steps above it.
 */
#include "platform/engine/ui/script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/markup.h"
#include "platform/engine/ui/automation.h"

namespace engine {
namespace {

// Splits on spaces and tabs. Quotes group words only when they open a token, and the closing quote
// ends it, so `"a b"c` gives `a b` and `c`. An empty pair of quotes still yields an empty token,
// which counts as an argument. On an unclosed quote the partial token is kept and `error` is set,
// so callers must test `error` before using the tokens.
std::vector<std::string> Tokens(std::string_view line, std::string& error) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // A # starts a comment only where a token would begin; `Item#2` stays one token.
        if (i >= line.size() || line[i] == '#') break;
        std::string token;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size()) {
                    char next = line[i++];
                    // Backslash n becomes a line break; any other escaped character stands for
                    // itself, which is how a quote or a backslash gets into a quoted token.
                    token.push_back(next == 'n' ? '\n' : next);
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    token.push_back(c);
                }
            }
            if (!closed) error = "unclosed quote";
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') token.push_back(line[i++]);
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Every wait a script asks for is bounded, so a typo cannot make a run that never ends.
constexpr double kMaxSeconds = 3600;
constexpr double kMaxFrames = 216000;  // an hour at 60 frames a second
constexpr float kMaxCoordinate = 100000;

// A number from 0 to `max`; "inf", "nan" and anything past `max` are refused.
std::optional<double> Number(const std::string& text, double max = kMaxSeconds) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must end exactly at the end of the text, so `1.5` is accepted while `1.5s` and an
    // empty string are refused.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0 ||
        value > max) {
        return std::nullopt;
    }
    return value;
}

// Reads `x,y` with no blanks: `120,-40` gives {120, -40}, while `1,2,3` is refused because the
// second number stops before the end. Unlike Number, negative values are allowed, down to
// -kMaxCoordinate.
std::optional<Vec2> Point(const std::string& text) {
    std::size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    float x = 0;
    float y = 0;
    auto [end_x, error_x] = std::from_chars(text.data(), text.data() + comma, x);
    auto [end_y, error_y] = std::from_chars(text.data() + comma + 1, text.data() + text.size(), y);
    if (error_x != std::errc() || error_y != std::errc() || end_x != text.data() + comma ||
        end_y != text.data() + text.size() || !std::isfinite(x) || !std::isfinite(y) ||
        std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate) {
        return std::nullopt;
    }
    return Vec2{x, y};
}

// Named keys must be in lower case; a single letter may be in either case, and `S` gives the same
// key as `s` without adding shift.
std::optional<Key> KeyNamed(const std::string& name) {
    if (name == "escape" || name == "back") return Key::Escape;
    if (name == "return" || name == "enter") return Key::Return;
    if (name == "space") return Key::Space;
    if (name == "backspace") return Key::Backspace;
    if (name == "tab") return Key::Tab;
    if (name == "f9") return Key::F9;
    if (name == "delete") return Key::Delete;
    if (name == "left") return Key::Left;
    if (name == "right") return Key::Right;
    if (name == "home") return Key::Home;
    if (name == "end") return Key::End;
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // The cast relies on Key giving letters and digits their lower-case character codes as
        // values.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<Key>(c);
    }
    return std::nullopt;
}

}  // namespace

ScriptResult RunScript(Automation& automation, std::string_view script) {
    ScriptResult result;
    int number = 0;
    // Captures by reference, so it records the line being run at the moment of failure, and
    // returns a copy of the result with the earlier output still in it.
    auto fail = [&](std::string message) {
        result.ok = false;
        result.line = number;
        result.error = std::move(message);
        return result;
    };
    while (!script.empty()) {
        // Checked between lines, so a command already under way finishes first. The number
        // reported is that of the last line read, or 0 when none was. Stopping this way does not
        // go through `fail`.
        if (automation.StopRequested()) {
            result.output.push_back("script stopped at line " + std::to_string(number) + ": told to quit");
            break;
        }
        std::size_t end = script.find('\n');
        std::string_view line = script.substr(0, end);
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
        // Counted before blank and comment lines are skipped, so reported numbers match the
        // script's own lines, starting at 1.
        ++number;
        std::string token_error;
        std::vector<std::string> t = Tokens(line, token_error);
        if (!token_error.empty()) return fail(token_error);
        if (t.empty()) continue;
        const std::string& command = t[0];
        // Leaves out the command word itself. A known command with the wrong count matches no
        // branch and falls through to the final error.
        auto arguments = [&](std::size_t min, std::size_t max) {
            return t.size() - 1 >= min && t.size() - 1 <= max;
        };
        // An optional seconds argument: `fallback` when it is left out, nothing when it is no number.
        auto seconds_at = [&](std::size_t index, double fallback) -> std::optional<double> {
            // Gives nothing only when the word exists and is bad, which is why the error messages
            // below can index that word without checking the size.
            return t.size() > index ? Number(t[index]) : fallback;
        };

        if (command == "wait" && arguments(1, 1)) {
            auto seconds = Number(t[1]);
            if (!seconds) return fail("wait needs seconds (0 to 3600), got " + t[1]);
            automation.Wait(*seconds);
        } else if (command == "frames" && arguments(1, 1)) {
            auto count = Number(t[1], kMaxFrames);
            // `2.5` is refused here instead of being cut to 2; the upper bound keeps the cast to
            // int in range.
            if (!count || *count != std::floor(*count))
                return fail("frames needs a whole count (0 to 216000), got " + t[1]);
            automation.Frames(static_cast<int>(*count));
        } else if (command == "wait-for" && arguments(1, 2)) {
            auto seconds = seconds_at(2, 10);
            if (!seconds) return fail("wait-for needs seconds (0 to 3600), got " + t[2]);
            if (!automation.WaitFor(t[1], *seconds)) return fail(automation.LastError());
        } else if (command == "tap" && arguments(1, 1)) {
            if (!automation.Tap(t[1])) return fail(automation.LastError());
        } else if (command == "doubletap" && arguments(1, 2)) {
            auto gap = seconds_at(2, 0.1);
            if (!gap) return fail("doubletap gap must be seconds (0 to 3600), got " + t[2]);
            if (!automation.DoubleTap(t[1], *gap)) return fail(automation.LastError());
        } else if (command == "longpress" && arguments(1, 2)) {
            auto held = seconds_at(2, 0.8);
            if (!held) return fail("longpress hold must be seconds (0 to 3600), got " + t[2]);
            if (!automation.LongPress(t[1], *held)) return fail(automation.LastError());
        } else if (command == "drag" && arguments(2, 3)) {
            auto seconds = seconds_at(3, 0.3);
            if (!seconds) return fail("drag duration must be seconds (0 to 3600), got " + t[3]);
            bool ok = false;
            // The point form is tried first, so a destination that reads as `x,y` is never taken
            // as an object's name; anything else goes to Drag as a target.
            if (auto point = Point(t[2])) {
                ok = automation.DragToCanvasPoint(t[1], *point, *seconds);
            } else {
                ok = automation.Drag(t[1], t[2], *seconds);
            }
            if (!ok) return fail(automation.LastError());
        } else if (command == "key" && arguments(1, 1)) {
            std::string name = t[1];
            std::uint8_t mods = kModNone;
            // Repeats until a pass strips nothing, so prefixes work in either order:
            // `shift+ctrl+s` loses `shift+` in the first pass and `ctrl+` in the second, leaving
            // `s` with both modifiers. A bare `ctrl+` is not stripped, since a key must follow,
            // and is then reported as unknown.
            for (bool more = true; more;) {
                more = false;
                for (const auto& [prefix, mod] : {std::pair{"ctrl+", kModCtrl}, std::pair{"shift+", kModShift}}) {
                    const std::string_view p = prefix;
                    if (name.size() > p.size() && name.compare(0, p.size(), p) == 0) {
                        mods = static_cast<std::uint8_t>(mods | mod);
                        name.erase(0, p.size());
                        more = true;
                    }
                }
            }
            auto key = KeyNamed(name);
            if (!key) return fail("unknown key " + t[1]);
            automation.PressKey(*key, mods);
        } else if (command == "type" && arguments(2, 2)) {
            if (!automation.Type(t[1], t[2])) return fail(automation.LastError());
        } else if (command == "screenshot" && arguments(1, 1)) {
            if (!automation.Screenshot(t[1])) return fail(automation.LastError());
            result.output.push_back("screenshot " + t[1]);
        } else if (command == "dump" && arguments(0, 1)) {
            std::string tree = automation.DumpTree();
            if (t.size() > 1) {
                std::ofstream file(t[1]);
                file << tree;
                // A file that could not be opened also leaves the stream failed, so this test
                // after the write reports that too.
                if (!file) return fail("could not write " + t[1]);
            } else {
                result.output.push_back(tree);
            }
        } else if (command == "expect" && arguments(2, 2)) {
            auto text = automation.TextOf(t[1]);
            if (!text) return fail("no text at " + t[1]);
            // Markup is stripped from the found text only, and the comparison is then exact,
            // including case and spaces. Expected text with blanks must be quoted in the script.
            std::string plain = StripRichText(*text);
            if (plain != t[2])
                return fail("expected \"" + t[2] + "\" at " + t[1] + ", found \"" + plain + "\"");
        } else if ((command == "expect-active" || command == "expect-inactive") && arguments(1, 1)) {
            GameObject* object = automation.Find(t[1]);
            // A missing object fails both checks, so `expect-inactive` cannot stand in for
            // `expect-missing`.
            if (!object) return fail("no object at " + t[1]);
            bool want = command == "expect-active";
            if (object->ActiveInHierarchy() != want) {
                return fail(t[1] + (want ? " is not active" : " is active"));
            }
        } else if (command == "expect-missing" && arguments(1, 1)) {
            if (automation.Find(t[1])) return fail(t[1] + " exists");
        } else if (command == "log") {
            std::string text;
            // Joins the tokens with single spaces, so runs of blanks outside quotes collapse and
            // the quotes themselves disappear.
            for (std::size_t i = 1; i < t.size(); ++i) text += (i > 1 ? " " : "") + t[i];
            result.output.push_back(text);
        } else {
            return fail("unknown command or wrong arguments: " + std::string(line));
        }
    }
    return result;
}

}  // namespace engine
