#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Command-line options as a table, so each part of the app adds its own flags in one place.
class OptionParser {
  public:
    using FlagAction = std::function<void()>;
    // Returns false when the value is not acceptable (the parse then fails with a message).
    using ValueAction = std::function<bool(std::string_view value)>;

    void Flag(std::string name, std::string help, FlagAction action);
    void Value(std::string name, std::string value_name, std::string help, ValueAction action);

    // False on an unknown option, a missing value or a rejected value; `error` says which.
    bool Parse(int argc, const char* const* argv, std::string& error) const;
    std::string Help(std::string_view program) const;

  private:
    struct Option {
        std::string name;
        std::string value_name;  // empty for a flag
        std::string help;
        FlagAction flag;
        ValueAction value;
    };
    std::vector<Option> options_;
};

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
