// --script files: every command and its arguments, run against a small screen of widgets.
#include "fuzz/fuzz_support.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/script.h"
#include "platform/engine/ui/text.h"
#include "tests/support/harness.h"
#include "tests/support/ui_builder.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    // "dump FILE" writes where it is told: keep what a relative name writes in the private folder.
    if (chdir(fuzz::Dir().c_str()) != 0) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    // A path could reach outside the private folder; such scripts are not worth the risk here.
    if (script.find('/') != std::string_view::npos && script.find("dump") != std::string_view::npos) return 0;
    engine::Harness harness;
    engine::GameObject* canvas = engine::MakeCanvas();
    engine::GameObject* menu = engine::MakeBox(canvas, "Menu", {0, 0, 1080, 600});
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* slot = engine::MakeImageBox(menu, "Slot", {static_cast<float>(i) * 300, 0, 250, 250});
        slot->AddComponent<engine::Text>()->SetText("slot " + std::to_string(i));
    }
    engine::GameObject* button = engine::MakeImageBox(canvas, "Button", {100, 1000, 400, 200});
    auto* label = button->AddComponent<engine::Text>();
    label->SetText("Taps: 0");
    button->AddComponent<engine::Button>()->OnClick().AddListener(
        [label = engine::Handle<engine::Text>(label), taps = 0]() mutable {
            if (label) label->SetText("Taps: " + std::to_string(++taps));
        });
    const engine::ScriptResult result = engine::RunScript(harness.Auto(), script);
    if (!result.ok && (result.line < 1 || result.error.empty())) __builtin_trap();
    fuzz::Clear();
    return 0;
}
