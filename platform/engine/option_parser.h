#pragma once

#include <charconv>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Command-line options as a table, so each part of a program adds its own flags in one place and
// every program of the project (the game, the server, the tools, the soak) reads its command line,
// refuses what it does not know and writes its help the same way.
class OptionParser {
  public:
    using FlagAction = std::function<void()>;
    // Returns false when the value is not acceptable (the parse then fails with a message).
    using ValueAction = std::function<bool(std::string_view value)>;

    void Flag(std::string name, std::string help, FlagAction action);
    void Value(std::string name, std::string value_name, std::string help, ValueAction action);
    // "--help" and "-h", which make ParseCommandLine print the help.
    void AddHelp();
    // Another spelling of an option added before ("-h" for "--help").
    void Alias(std::string alias, std::string_view name);
    // A word that is not an option, taken in the order these are added; each one may be left out.
    void Positional(std::string value_name, std::string help, ValueAction action);

    // False on an unknown option, a missing value, a rejected value or a word too many; `error`
    // says which. "--name=value" and "--name value" are the same.
    bool Parse(int argc, const char* const* argv, std::string& error) const;
    // "usage: PROGRAM [options] [A [B]]", `about` when given, then one line an option.
    std::string Help(std::string_view program, std::string_view about = {}) const;

    // The command line of a program's main: nothing when the program goes on; else its exit code,
    // 0 after the help was asked for and printed, 2 after a refused command line was reported as
    // "PROGRAM: why" on standard error.
    std::optional<int> ParseCommandLine(int argc, const char* const* argv, std::string_view program,
                                        std::string_view about = {});

  private:
    struct Option {
        std::string name;
        std::vector<std::string> aliases;
        std::string value_name;  // empty for a flag
        std::string help;
        FlagAction flag;
        ValueAction value;
    };
    const Option* Find(std::string_view name) const;

    std::vector<Option> options_;
    std::vector<Option> positionals_;
    bool help_asked_ = false;
};

// The whole of `text` as a decimal integer within [min, max]; `out` is left alone otherwise.
template <class T>
bool ParseNumber(std::string_view text, T& out, T min = std::numeric_limits<T>::lowest(),
                 T max = std::numeric_limits<T>::max()) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
        value > max)
        return false;
    out = value;
    return true;
}

// "WxH", both sides within [min, max]; the sizes are left alone otherwise.
bool ParseSize(std::string_view text, int& width, int& height, int min, int max);

}  // namespace engine
