// The input script parser: any text is a script or a refusal naming a line of the text, and the
// actions of an accepted script are in running order with values the engine can hold.
#include "Engine/Script/InputScript.h"
#include "FuzzCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ParsedScript script = engine::InputScript::parse(text);
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n') +
                                        std::count(text.begin(), text.end(), '\r') + 1);
    if (script.error) {
        FUZZ_CHECK(script.actions.empty());
        FUZZ_CHECK(script.error->line >= 0 && script.error->line <= lines);
        // A message stays one printable line whatever bytes the script holds.
        for (char c : script.error->message) {
            FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
        }
        return 0;
    }
    for (std::size_t i = 0; i < script.actions.size(); ++i) {
        const engine::ScriptAction& a = script.actions[i];
        FUZZ_CHECK(std::isfinite(a.at) && a.at >= 0.0);
        FUZZ_CHECK(i == 0 || script.actions[i - 1].at <= a.at);
        FUZZ_CHECK(a.line >= 1 && a.line <= lines);
        FUZZ_CHECK(std::isfinite(a.position.x) && std::isfinite(a.position.y));
        FUZZ_CHECK(std::isfinite(a.acceleration.x) && std::isfinite(a.acceleration.y) &&
                   std::isfinite(a.acceleration.z));
    }
    return 0;
}
