// End to end: the velkora binary in a window on the display it is given (a private Xvfb when
// CTest runs it through tools/xvfb-test), a screenshot of the race two seconds in, and pixel
// tests of what any race frame must show. The picture is read once for the whole suite.
#include "Engine/Render/Bitmap.h"
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace velkora {
namespace {

using test::runVelkora;
using test::TempDir;

struct Rgb {
    int r, g, b;
    int luminance() const { return (r * 3 + g * 6 + b) / 10; }
    int spread() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

// A region of the picture as fractions of its size.
struct Region {
    float x0, y0, x1, y1;
};

class ScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            skipReason_ = "no display (DISPLAY is unset); CTest runs this through tools/xvfb-test";
            return;
        }
        dir_ = std::make_unique<TempDir>();
        const std::string shot = (dir_->path() / "race.png").string();
        // A fixed frame time: the picture two seconds in is then the same however busy the
        // machine is (on the real clock, a slow first frame moves the lane dashes).
        run_ = runVelkora({"--scene", "race", "--ads", "off", "--seed", "1", "--dt", "0.016666668",
                           "--screenshot", shot, "--at", "2", "--quit-after", "3", "--data-dir",
                           (dir_->path() / "data").string()});
        shotPath_ = shot;
        std::string error;
        if (auto image = engine::loadPngFile(shot, &error)) {
            image_ = std::move(*image);
        } else {
            loadError_ = error;
        }
    }
    static void TearDownTestSuite() { dir_.reset(); }

    void SetUp() override {
        if (!skipReason_.empty()) {
            GTEST_SKIP() << skipReason_;
        }
        ASSERT_EQ(run_.exitCode, 0) << run_.err;
        ASSERT_FALSE(image_.empty()) << loadError_ << "\n" << run_.err;
    }

    static Rgb at(int x, int y) {
        const glm::u8vec4 c = image_.at(x, y);
        return {c.r, c.g, c.b};
    }
    static int px(float f) { return std::clamp(int(f * float(image_.width)), 0, image_.width - 1); }
    static int py(float f) { return std::clamp(int(f * float(image_.height)), 0, image_.height - 1); }
    template <class F> static int count(const Region& r, F&& predicate) {
        int n = 0;
        for (int y = py(r.y0); y < py(r.y1); ++y) {
            for (int x = px(r.x0); x < px(r.x1); ++x) {
                n += predicate(at(x, y)) ? 1 : 0;
            }
        }
        return n;
    }
    static int area(const Region& r) { return (px(r.x1) - px(r.x0)) * (py(r.y1) - py(r.y0)); }
    // Rows of the region crossed by at least 4 thin strokes: runs of 1..8 pixels that stand
    // out by more than 80 levels of luminance from the pixels two to their left and come back
    // to within 50 of them (the second pixel skips a glyph's anti-aliased edge). Glyph stems
    // and the outlines of button icons make such rows; scenery, plain panels and lane lines
    // (one or two strokes a row) do not.
    static int textRows(const Region& r) {
        int rows = 0;
        for (int y = py(r.y0); y < py(r.y1); ++y) {
            int strokes = 0;
            for (int x = px(r.x0) + 2; x + 9 < px(r.x1); ++x) {
                const int before = at(x - 2, y).luminance();
                if (std::abs(at(x, y).luminance() - before) <= 80) {
                    continue;
                }
                for (int len = 1; len <= 8; ++len) {
                    if (std::abs(at(x + len, y).luminance() - before) < 50) {
                        ++strokes;
                        x += len;
                        break;
                    }
                }
            }
            rows += strokes >= 4 ? 1 : 0;
        }
        return rows;
    }
    // Hue in degrees (0 red, 60 yellow, 120 green, 240 blue).
    static float hue(Rgb c) {
        const int mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
        if (mx == mn) {
            return 0.0f;
        }
        const float d = float(mx - mn);
        float h = mx == c.r   ? float(c.g - c.b) / d
                  : mx == c.g ? 2.0f + float(c.b - c.r) / d
                              : 4.0f + float(c.r - c.g) / d;
        h *= 60.0f;
        return h < 0.0f ? h + 360.0f : h;
    }

    static inline std::unique_ptr<TempDir> dir_;
    static inline test::RunResult run_;
    static inline std::string shotPath_, skipReason_, loadError_;
    static inline engine::Bitmap image_;
};

TEST_F(ScreenshotTest, TheFrameIsWrittenAtTheWindowsSizeAndLoggedInOneLine) {
    EXPECT_EQ(image_.width, 1280);
    EXPECT_EQ(image_.height, 720);
    const std::string line = "Screenshot saved to " + shotPath_;
    const auto first = run_.err.find(line);
    EXPECT_NE(first, std::string::npos) << run_.err;
    EXPECT_EQ(run_.err.find(line, first + 1), std::string::npos) << "one screenshot only";
    EXPECT_NE(run_.err.find("at 2."), std::string::npos) << "taken at the asked time: " << run_.err;
}

TEST_F(ScreenshotTest, TheSoundDeviceOpensOnceTheFirstFrameIsOnScreen) {
    std::ifstream file(dir_->path() / "data" / "velkora.log");
    const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto shown = log.find("Window: first frame on screen");
    const auto audio = log.find("Audio: ");
    ASSERT_NE(shown, std::string::npos) << log;
    ASSERT_NE(audio, std::string::npos) << "the device, or silence, is reported: " << log;
    EXPECT_GT(audio, shown) << log;
    EXPECT_EQ(log.find("Audio: ", audio + 1), std::string::npos) << "opened once: " << log;
}

TEST_F(ScreenshotTest, TheSkyIsABlueGradientAboveTheRoad) {
    // Down columns clear of the HUD's corner and centre texts: blue from the top edge to the
    // horizon (or the first tree), lighter towards the horizon.
    const auto skyLike = [](Rgb c) { return c.b > c.r + 25 && c.b + 5 >= c.g && c.luminance() > 90; };
    int bestX = 0, bestDepth = 0;
    for (const float fx : {0.2f, 0.3f, 0.4f, 0.6f, 0.7f}) {
        int depth = 0;
        while (depth < image_.height && skyLike(at(px(fx), depth))) {
            ++depth;
        }
        if (depth > bestDepth) {
            bestDepth = depth;
            bestX = px(fx);
        }
    }
    ASSERT_GT(bestDepth, py(0.08f)) << "sky rows at the top";
    EXPECT_LT(bestDepth, py(0.5f)) << "the horizon is in the upper half";
    const int top = at(bestX, 1).luminance(), low = at(bestX, bestDepth - 3).luminance();
    EXPECT_GE(low, top + 5) << "top " << top << ", near the horizon " << low;
}

TEST_F(ScreenshotTest, AGreyAsphaltBandWithBrightLaneMarkingsRunsAcrossTheLowerMiddle) {
    // Below the horizon and above the speedometer and the on-screen controls.
    const auto asphaltLike = [](Rgb c) {
        return c.spread() < 25 && c.luminance() > 25 && c.luminance() < 140;
    };
    const Region road{0.3f, 0.45f, 0.7f, 0.7f};
    EXPECT_GT(count(road, asphaltLike), area(road) * 7 / 10) << "grey asphalt";
    // Lane markings: white dashes; the race starts one way, so no yellow centre line (that one
    // means oncoming traffic).
    const Region markingsRegion{0.3f, 0.4f, 0.7f, 0.7f};
    const int markings =
        count(markingsRegion, [](Rgb c) { return c.r > 190 && c.g > 170 && (c.b > 190 || c.b < 90); });
    EXPECT_GT(markings, 250);
    EXPECT_LT(markings, area(markingsRegion) / 4);
    EXPECT_LT(count(markingsRegion, [](Rgb c) { return c.r > 190 && c.g > 150 && c.b < 90; }), 30)
        << "a yellow centre line on the one-way road";
    // The band is bounded: nothing like asphalt at the top of the sky.
    const Region sky{0.2f, 0.0f, 0.45f, 0.05f};
    EXPECT_LT(count(sky, asphaltLike), area(sky) / 20);
}

// Switched on once the race shows the player's car.
TEST_F(ScreenshotTest, ACarStandsOnTheRoadNearTheBottomCentre) {
    // Car-coloured: strongly saturated and not of the yellow of the centre lines (their edges
    // blend with the asphalt), on the road where the player's car is (9 units ahead of the
    // camera, right of the centre line), clear of the on-screen controls in the lower corners
    // and of the speedometer below.
    const Region nearRoad{0.4f, 0.45f, 0.7f, 0.72f};
    const int car = count(nearRoad, [](Rgb c) {
        const float h = hue(c);
        return c.spread() > 70 && (h < 35.0f || h > 75.0f);
    });
    EXPECT_GT(car, 800);
}

TEST_F(ScreenshotTest, HudTextsStandInTheCorners) {
    const Region corners[] = {{0.0f, 0.0f, 0.33f, 0.25f},
                              {0.67f, 0.0f, 1.0f, 0.25f},
                              {0.0f, 0.75f, 0.33f, 1.0f},
                              {0.67f, 0.75f, 1.0f, 1.0f}};
    int withText = 0;
    std::string counts;
    for (const Region& r : corners) {
        const int rows = textRows(r);
        counts += std::to_string(rows) + " ";
        withText += rows >= 8 ? 1 : 0;
    }
    EXPECT_GE(withText, 2) << "rows crossed by text per corner: " << counts;
}

} // namespace
} // namespace velkora
