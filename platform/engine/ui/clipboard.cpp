/*
 * Sends clipboard access through one replaceable pointer, falling back to a string held in memory
 * while that pointer is null.
 */
#include "platform/engine/ui/clipboard.h"

namespace engine {
namespace {

class ProcessClipboard final : public Clipboard {
  public:
    std::string GetText() override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

  private:
    std::string text_;
};

ProcessClipboard& Own() {
    // Keeps its text while another clipboard is installed.
    static ProcessClipboard own;
    return own;
}

// Not owned: whoever installs a clipboard must replace it here before destroying it.
Clipboard* installed = nullptr;

}  // namespace

Clipboard::~Clipboard() = default;

Clipboard& Clipboard::Active() {
    return installed ? *installed : static_cast<Clipboard&>(Own());
}

Clipboard* Clipboard::SetActive(Clipboard* clipboard) {
    Clipboard* previous = installed;
    installed = clipboard;
    return previous;
}

}  // namespace engine
