// The settings' graphics quality reaches the engine's preset in a real run of the binary, and a
// headless run (nothing drawn) keeps it on record in its --summary.
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace velkora {
namespace {

nlohmann::json lastJsonLine(const std::string& out) {
    std::istringstream lines(out);
    nlohmann::json found;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.front() == '{') {
            found = nlohmann::json::parse(line, nullptr, false);
        }
    }
    return found;
}

TEST(QualityPresetEndToEndTest, TheStoredQualityLevelSelectsTheEnginePreset) {
    struct Case {
        const char* stored; // the "quality" preference; nullptr: a fresh install
        int preset;
    };
    const Case cases[] = {{nullptr, 0}, {"0", 0}, {"1", 2}, {"2", 5}};
    for (const Case& c : cases) {
        test::TempDir dir;
        if (c.stored) {
            ASSERT_EQ(test::runVelkora({"prefs", "set", "quality", "int", c.stored, "--data-dir", dir.str()})
                          .exitCode,
                      0);
        }
        const auto run = test::runVelkora(
            {"--headless", "--scene", "race", "--data-dir", dir.str(), "--quit-after", "0.5", "--summary"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json summary = lastJsonLine(run.out);
        ASSERT_TRUE(summary.is_object()) << run.out;
        EXPECT_EQ(summary["quality_preset"], c.preset) << (c.stored ? c.stored : "fresh install");
    }
}

} // namespace
} // namespace velkora
