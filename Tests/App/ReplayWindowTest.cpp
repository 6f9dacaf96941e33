// A race played in a window on real, uneven frame times, recorded, then replayed headless and
// watched in a window: the same results each time. CTest runs these under tools/xvfb-test.
#include "Engine/Render/Bitmap.h"
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace velkora {
namespace {

using test::runVelkora;
using test::TempDir;
namespace fs = std::filesystem;

// Runs the velkora binary three times and compares what the runs print. The first run drives a
// scripted race and writes a recording; the other two get no scene, seed or script of their own,
// only that recording, and each run has its own data folder, so no saved progress passes between
// them. This helper reduces a run's output to the JSON value used in the comparison: the last line
// starting with '{' wins, and with no such line the result is null.
nlohmann::json summaryOf(const test::RunResult& run) {
    nlohmann::json summary;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.front() == '{') {
            summary = nlohmann::json::parse(line, nullptr, false);
        }
    }
    return summary;
}

TEST(ReplayWindowTest, ARaceOnRealFrameTimesReplaysHeadlessAndInTheWindowAlike) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        GTEST_SKIP() << "no display (DISPLAY is unset); CTest runs this through tools/xvfb-test";
    }
    TempDir dir;
    const fs::path script = dir.path() / "drive.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the binary starts.
    std::ofstream(script) << "0.3 key down Up\n"
                             "1.5 key down Left\n"
                             "2.1 key up Left\n"
                             "2.5 key down Space\n"
                             "2.6 key up Space\n"
                             "3.2 tap 1175 580\n"
                             "3.5 key down Right\n"
                             "3.9 key up Right\n";
    const fs::path recording = dir.path() / "window.rec";
    const test::RunResult played =
        runVelkora({"--data-dir", (dir.path() / "a").string(), "--scene", "race", "--seed", "3", "--script",
                    script.string(), "--quit-after", "5", "--summary", "--record", recording.string()});
    ASSERT_EQ(played.exitCode, 0) << played.err;

    // Real frame times: steps of many lengths, none of them the headless 1/60.
    std::ifstream in(recording);
    // Holds the distinct texts of the first field of each line that starts with a digit; a line
    // "0.017 x" would add "0.017", and repeats add nothing.
    std::set<std::string> steps;
    size_t frames = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) != 0)) {
            steps.insert(line.substr(0, line.find(' ')));
            ++frames;
        }
    }
    EXPECT_GT(frames, 20u);
    // Integer division: with 21 frames, at least 6 different steps are needed.
    EXPECT_GT(steps.size(), frames / 4) << "frame times vary";

    const test::RunResult headless = runVelkora({"--headless", "--data-dir", (dir.path() / "b").string(),
                                                 "--summary", "--replay", recording.string()});
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_EQ(summaryOf(headless), summaryOf(played));
    // Also keeps the equality above from passing on two missing summaries, since value() throws on
    // anything but a JSON object.
    EXPECT_GT(summaryOf(played).value("distance", 0), 50);

    // Watched in the window, with its marker in the picture.
    const fs::path shot = dir.path() / "watch.png";
    const test::RunResult watched =
        runVelkora({"--data-dir", (dir.path() / "c").string(), "--summary", "--replay", recording.string(),
                    "--screenshot", shot.string(), "--at", "4"});
    ASSERT_EQ(watched.exitCode, 0) << watched.err;
    EXPECT_EQ(summaryOf(watched), summaryOf(played));
    std::string error;
    const auto image = engine::loadPngFile(shot.string(), &error);
    ASSERT_TRUE(image) << error;
    int red = 0; // the marker's letters, under the distance at the top left
    // The box is given for a 1280 x 720 picture and scaled to the real size; a height of 1080
    // gives rows 135 to 176. Multiplying first matters, as 90 / 720 alone would be 0 in integers.
    for (int y = image->height * 90 / 720; y < image->height * 118 / 720; ++y) {
        for (int x = image->width * 20 / 1280; x < image->width * 150 / 1280; ++x) {
            const glm::u8vec4 c = image->at(x, y);
            red += c.r > 180 && c.g < 140 && c.b < 140;
        }
    }
    EXPECT_GT(red, 40) << "a red REPLAY marker";
}

} // namespace
} // namespace velkora
