/*
 * Matches command-line words against tables of options and positionals and runs the action stored
 * with each. The tables are filled first; Parse then walks argv from left to right and calls
 * actions as it goes, so those ahead of a bad word have already run when it returns false.
 * ParseCommandLine wraps this for a main function and turns the outcome into an exit code or
 * permission to go on.
 */
#include "platform/engine/option_parser.h"

#include <algorithm>
#include <iostream>

namespace engine {

void OptionParser::Flag(std::string name, std::string help, FlagAction action) {
    options_.push_back({std::move(name), {}, {}, std::move(help), std::move(action), {}});
}

// value_name must not be empty: Parse would take the option for a flag and call the flag action,
// which is unset here.
void OptionParser::Value(std::string name, std::string value_name, std::string help, ValueAction action) {
    options_.push_back({std::move(name), {}, std::move(value_name), std::move(help), {}, std::move(action)});
}

void OptionParser::AddHelp() {
    // The action captures this parser's address, so the parser must stay in place while its table
    // is in use.
    Flag("--help", "this text", [this] { help_asked_ = true; });
    Alias("-h", "--help");
}

// The option must already be in the table; a name that matches nothing adds no alias.
void OptionParser::Alias(std::string alias, std::string_view name) {
    for (Option& option : options_) {
        if (option.name == name) option.aliases.push_back(std::move(alias));
    }
}

void OptionParser::Positional(std::string value_name, std::string help, ValueAction action) {
    positionals_.push_back({{}, {}, std::move(value_name), std::move(help), {}, std::move(action)});
}

// The search does not stop at the first hit, so an option added later wins over an earlier one
// with the same spelling.
const OptionParser::Option* OptionParser::Find(std::string_view name) const {
    const Option* match = nullptr;
    for (const Option& option : options_) {
        if (option.name == name ||
            std::find(option.aliases.begin(), option.aliases.end(), name) != option.aliases.end())
            match = &option;
    }
    return match;
}

bool OptionParser::Parse(int argc, const char* const* argv, std::string& error) const {
    std::size_t positional = 0;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // An empty word is positional, but "-5" or a lone "-" is looked up as an option.
        if (arg.empty() || arg.front() != '-') {
            if (positional >= positionals_.size()) {
                error = "unexpected argument " + std::string(arg) + " (see --help)";
                return false;
            }
            const Option& slot = positionals_[positional++];
            if (!slot.value(arg)) {
                error = "bad " + slot.value_name + ": " + std::string(arg);
                return false;
            }
            continue;
        }
        std::string_view inline_value;
        bool has_inline = false;
        // Only words starting with "--" are split, at the first "=": "--set=a=b" gives "--set" and
        // "a=b". has_inline tells "--set=", an empty value, from no value at all.
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
            inline_value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            has_inline = true;
        }
        const Option* match = Find(arg);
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
        if (!has_inline) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs " + match->value_name;
                return false;
            }
            // The next word is taken whatever it looks like, so a value may start with "-".
            // Advancing i keeps it from being read again as an option.
            value = argv[++i];
        }
        if (!match->value(value)) {
            error = "bad value for " + std::string(arg) + ": " + std::string(value);
            return false;
        }
    }
    return true;
}

std::string OptionParser::Help(std::string_view program, std::string_view about) const {
    std::string text = "usage: " + std::string(program) + " [options]";
    // Each positional opens a bracket and the line below closes them all, giving " [A [B]]": B can
    // be given only after A.
    for (const Option& slot : positionals_) text += " [" + slot.value_name;
    text += std::string(positionals_.size(), ']') + "\n";
    if (!about.empty()) text += std::string(about) + "\n";
    auto line = [&text](std::string left, const std::string& help) {
        left = "  " + left;
        // Pads the left column to 36 characters, indent included. A longer one is kept whole and
        // pushes its help text right.
        if (left.size() < 36) left.resize(36, ' ');
        text += left + " " + help + "\n";
    };
    for (const Option& slot : positionals_) line(slot.value_name, slot.help);
    for (const Option& option : options_) {
        std::string left = option.name;
        for (const std::string& alias : option.aliases) left += ", " + alias;
        if (!option.value_name.empty()) left += " " + option.value_name;
        line(left, option.help);
    }
    return text;
}

std::optional<int> OptionParser::ParseCommandLine(int argc, const char* const* argv, std::string_view program,
                                                  std::string_view about) {
    std::string error;
    if (!Parse(argc, argv, error)) {
        std::cerr << program << ": " << error << "\n";
        return 2;
    }
    // Reached only when the whole line parsed, so "--help" next to an unknown option reports the
    // error and returns 2.
    if (help_asked_) {
        std::cout << Help(program, about);
        return 0;
    }
    return std::nullopt;
}

bool ParseSize(std::string_view text, int& width, int& height, int min, int max) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0;
    int h = 0;
    // Both halves are read into locals before either output is written. "12x3x4" fails because the
    // second half, "3x4", is not wholly a number.
    if (!ParseNumber(text.substr(0, x), w, min, max) || !ParseNumber(text.substr(x + 1), h, min, max))
        return false;
    width = w;
    height = h;
    return true;
}

}  // namespace engine
