// Rich text: any label text parses into runs that are pieces of the text itself, in order,
// never empty, with sizes and colours the renderer can use; stripping the tags gives exactly the
// runs' texts.
#include "Engine/Text/RichText.h"
#include "FuzzCheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    const auto runs = engine::RichText::parse(source);
    std::string joined;
    const char* previousEnd = source.data();
    for (const engine::RichTextRun& run : runs) {
        FUZZ_CHECK(!run.text.empty());
        FUZZ_CHECK(run.text.data() >= previousEnd &&
                   run.text.data() + run.text.size() <= source.data() + source.size());
        previousEnd = run.text.data() + run.text.size();
        if (run.size) {
            FUZZ_CHECK(std::isfinite(*run.size) && *run.size > 0.0f);
        }
        if (run.colour) {
            for (int i = 0; i < 4; ++i) {
                FUZZ_CHECK((*run.colour)[i] >= 0.0f && (*run.colour)[i] <= 1.0f);
            }
        }
        joined += run.text;
    }
    FUZZ_CHECK(engine::RichText::stripTags(source) == joined);
    return 0;
}
