// End to end under a display (CTest runs it through tools/xvfb-test): the loading screen over the
// start scene and the menu's game type screen, as the velkora binary draws them, checked by
// pixel rules of what those screens must show.
#include "Engine/Render/Bitmap.h"
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace velkora {
namespace {

struct Rgb {
    int r, g, b;
};
// The accent yellow of the bar, the percentage and the spinner.
bool accent(Rgb c) {
    return c.r > 200 && c.g > 150 && c.b < 90;
}
// The blue of the menu's buttons.
bool buttonBlue(Rgb c) {
    return c.b > 170 && c.b > c.r + 80;
}
bool white(Rgb c) {
    return c.r > 225 && c.g > 225 && c.b > 225;
}

class ScreenshotMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            skipReason_ = "no display (DISPLAY is unset); CTest runs this through tools/xvfb-test";
            return;
        }
        dir_ = std::make_unique<test::TempDir>();
        const auto script = dir_->path() / "menu.txt";
        std::ofstream(script) << "3.0 click Menu/Splash\n3.5 click Menu/Garage/GarageScreen/Play\n";
        loading_ = shoot("loading", {"--at", "1.4", "--quit-after", "1.6"});
        menu_ = shoot("menu", {"--script", script.string(), "--at", "4.4", "--quit-after", "4.6"});
    }
    static void TearDownTestSuite() { dir_.reset(); }
    void SetUp() override {
        if (!skipReason_.empty()) {
            GTEST_SKIP() << skipReason_;
        }
    }

    static engine::Bitmap shoot(const std::string& name, std::vector<std::string> args) {
        const std::string file = (dir_->path() / (name + ".png")).string();
        // A fixed frame time: the scripted clicks and the shot land on the same frames however
        // busy the machine is (real frame times would let a slow start miss the splash).
        std::vector<std::string> all{"--seed",       "1",
                                     "--ads",        "off",
                                     "--dt",         "0.0166667",
                                     "--screenshot", file,
                                     "--data-dir",   (dir_->path() / name).string()};
        all.insert(all.end(), args.begin(), args.end());
        const auto run = test::runVelkora(all);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::string error;
        auto image = engine::loadPngFile(file, &error);
        EXPECT_TRUE(image.has_value()) << error;
        return image ? std::move(*image) : engine::Bitmap{};
    }
    // Share of the pixels of a region (fractions of the picture) that pass the test.
    template <class F>
    static double share(const engine::Bitmap& b, float x0, float y0, float x1, float y1, F&& f) {
        if (b.empty()) {
            return 0.0;
        }
        int n = 0, all = 0;
        for (int y = int(y0 * b.height); y < int(y1 * b.height); ++y) {
            for (int x = int(x0 * b.width); x < int(x1 * b.width); ++x) {
                const auto c = b.at(x, y);
                n += f(Rgb{c.r, c.g, c.b}) ? 1 : 0;
                ++all;
            }
        }
        return all ? double(n) / all : 0.0;
    }

    static inline std::string skipReason_;
    static inline std::unique_ptr<test::TempDir> dir_;
    static inline engine::Bitmap loading_, menu_;
};

TEST_F(ScreenshotMenuTest, LoadingScreenShowsAPartlyFilledBarWithItsPercentageAndSpinner) {
    ASSERT_FALSE(loading_.empty());
    // The bar runs from x 0.25 to 0.75 at y 0.85: its start is filled, its end not yet.
    EXPECT_GT(share(loading_, 0.27f, 0.835f, 0.32f, 0.855f, accent), 0.8) << "the bar has begun to fill";
    EXPECT_LT(share(loading_, 0.70f, 0.835f, 0.74f, 0.855f, accent), 0.05) << "the bar is not full yet";
    EXPECT_GT(share(loading_, 0.68f, 0.72f, 0.76f, 0.78f, accent), 0.05) << "the percentage";
    EXPECT_GT(share(loading_, 0.25f, 0.72f, 0.36f, 0.78f, white), 0.05) << "the caption";
    EXPECT_GT(share(loading_, 0.88f, 0.75f, 0.98f, 0.92f, accent), 0.02) << "the spinner";
}

TEST_F(ScreenshotMenuTest, MenuShowsTheGameTypeWindowWithTwoChoicesOverTheGarage) {
    ASSERT_FALSE(menu_.empty());
    EXPECT_GT(share(menu_, 0.31f, 0.38f, 0.47f, 0.43f, buttonBlue), 0.5) << "the one-way button";
    EXPECT_GT(share(menu_, 0.53f, 0.38f, 0.69f, 0.43f, buttonBlue), 0.5) << "the two-way button";
    EXPECT_LT(share(menu_, 0.494f, 0.38f, 0.506f, 0.55f, buttonBlue), 0.05) << "a gap between them";
    EXPECT_GT(share(menu_, 0.38f, 0.23f, 0.62f, 0.31f, white), 0.05) << "the window's title";
    // The garage screen's play button shows through the dimmed layer: bluish, not bright.
    const auto dimBlue = [](Rgb c) { return c.b > c.r + 20 && c.b < 150; };
    EXPECT_GT(share(menu_, 0.80f, 0.78f, 0.96f, 0.86f, dimBlue), 0.4) << "the play button beneath, dimmed";
}

} // namespace
} // namespace velkora
