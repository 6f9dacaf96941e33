// The preference store's file reader: any text is read or refused, never crashes, and what it
// reads writes back as text that reads back the same (the writer's output is a fixed point).
#include "Engine/Storage/PreferenceStore.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::PreferenceStore store{std::filesystem::path()};
    if (!store.loadText(text)) {
        FUZZ_CHECK(store.entries().empty());
        return 0;
    }
    const std::string written = store.toText();
    engine::PreferenceStore again{std::filesystem::path()};
    FUZZ_CHECK(again.loadText(written).ok());
    FUZZ_CHECK(again.entries() == store.entries());
    FUZZ_CHECK(again.toText() == written);
    return 0;
}
