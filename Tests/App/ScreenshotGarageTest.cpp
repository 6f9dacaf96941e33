// End to end under a display (CTest runs it through tools/xvfb-test): the garage showing a locked
// car, as the velkora binary draws it, checked by pixel rules of what the screen must show.
#include "Engine/Render/Bitmap.h"
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace velkora {
namespace {

struct Rgb {
    int r, g, b;
};
bool lockGold(Rgb c) {
    return c.r > 200 && c.g > 150 && c.b < 110;
}
bool buttonBlue(Rgb c) {
    return c.b > 170 && c.b > c.r + 80;
}
bool white(Rgb c) {
    return c.r > 225 && c.g > 225 && c.b > 225;
}

// Share of the pixels of a region (fractions of the picture) that pass the test.
template <class F> double share(const engine::Bitmap& b, float x0, float y0, float x1, float y1, F&& f) {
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

TEST(ScreenshotGarageTest, ALockedCarShowsItsLockAndPriceAndNoPlayButton) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        GTEST_SKIP() << "no display (DISPLAY is unset); CTest runs this through tools/xvfb-test";
    }
    test::TempDir dir;
    const auto script = dir.path() / "locked.txt";
    // A fresh profile is offered the daily reward first; it is closed.
    std::ofstream(script) << "1.0 click Menu/Splash\n1.2 click Menu/Rewards/DailyReward/Window/Close\n"
                             "1.5 click Menu/Garage/GarageScreen/NextCar\n";
    const std::string file = (dir.path() / "garage.png").string();
    const auto run = test::runVelkora({"--seed", "1", "--ads", "off", "--scene", "garage", "--data-dir",
                                       (dir.path() / "data").string(), "--script", script.string(),
                                       "--screenshot", file, "--at", "3.0", "--quit-after", "3.2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string error;
    const auto shot = engine::loadPngFile(file, &error);
    ASSERT_TRUE(shot.has_value()) << error;
    const engine::Bitmap& b = *shot;

    EXPECT_GT(share(b, 0.44f, 0.05f, 0.56f, 0.09f, white), 0.08) << "the car's name";
    EXPECT_GT(share(b, 0.43f, 0.12f, 0.53f, 0.155f, lockGold), 0.1) << "the locked badge under it";
    EXPECT_GT(share(b, 0.36f, 0.78f, 0.41f, 0.86f, lockGold), 0.1) << "the unlock panel's lock";
    EXPECT_GT(share(b, 0.45f, 0.77f, 0.63f, 0.86f, buttonBlue), 0.3) << "the unlock button";
    EXPECT_GT(share(b, 0.48f, 0.81f, 0.60f, 0.86f, lockGold), 0.04) << "its cash price";
    EXPECT_GT(share(b, 0.27f, 0.79f, 0.32f, 0.85f, buttonBlue), 0.3) << "the previous-car arrow";
    EXPECT_GT(share(b, 0.68f, 0.79f, 0.73f, 0.85f, buttonBlue), 0.3) << "the next-car arrow";
    EXPECT_LT(share(b, 0.80f, 0.78f, 0.96f, 0.86f, buttonBlue), 0.05) << "no play button for a locked car";
    EXPECT_LT(share(b, 0.88f, 0.30f, 0.99f, 0.62f, buttonBlue), 0.05)
        << "no drop-down toggles for a locked car";
}

} // namespace
} // namespace velkora
