#pragma once

#include <string>

namespace engine {

// The system clipboard, for cut, copy and paste in text fields. The window's backend installs
// the desktop's through SetActive; without one (headless runs, tests) a clipboard of the
// process's own holds the text, so copy then paste still works.
class Clipboard {
  public:
    virtual ~Clipboard();
    virtual std::string GetText() = 0;
    virtual void SetText(const std::string& text) = 0;

    // Never null: the installed clipboard, or the process's own.
    static Clipboard& Active();
    // Returns the previous one (null when it was the process's own); null restores that.
    static Clipboard* SetActive(Clipboard* clipboard);
};

}  // namespace engine
