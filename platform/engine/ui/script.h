#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Automation;

struct ScriptResult {
    bool ok = true;
    int line = 0;  // of the first failing command
    std::string error;
    std::vector<std::string> output;  // dumps and log lines, in order
};

// Runs automation commands, one per line ('#' starts a comment; arguments with spaces go in
// double quotes):
//   wait SECONDS              frames N
//   wait-for PATH [SECONDS]   (at real-time pace until PATH is active, a button also interactable;
//                              10 s at most unless SECONDS says otherwise)
//   tap PATH                  doubletap PATH [GAP_SECONDS]
//   longpress PATH [SECONDS]  (held still, 0.8 s unless SECONDS says otherwise)
//   drag PATH PATH [SECONDS]  drag PATH X,Y [SECONDS]   (X,Y in canvas units)
//   key NAME                  (escape, return, space, backspace, tab, delete, left, right, home,
//                              end, f9, or one letter or digit; "ctrl+" and "shift+" go before)
//   type PATH TEXT            (taps PATH, a text field, and types TEXT into it)
//   screenshot FILE           dump [FILE]
//   expect PATH TEXT          (the object's text, markup removed, equals TEXT)
//   expect-active PATH        expect-inactive PATH        expect-missing PATH
//   log TEXT
// Stops at the first command that fails, and (successfully) when the automation is told to stop.
ScriptResult RunScript(Automation& automation, std::string_view script);

}  // namespace engine
