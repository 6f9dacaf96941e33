// End to end under a display (tools/xvfb-test): screenshots of the race's dialogs, checked by
// pixel rules. A headless run of the crash autopilot first tells when its continue offer opens
// and its game-over panel shows; the windowed runs, on the same seed and frame step (a coarse 0.05 s, for
// fewer frames to draw), then take their pictures at those times (the autopilot declines the offer the frame
// after it opens).
#include "Engine/Render/Bitmap.h"
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace velkora {
namespace {

using test::runVelkora;
using test::TempDir;

struct Rgb {
    int r, g, b;
    int luminance() const { return (r * 3 + g * 6 + b) / 10; }
    int spread() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

// Pixel boxes in the 1280 x 720 frame.
struct Box {
    int x0, y0, x1, y1;
    int area() const { return (x1 - x0) * (y1 - y0); }
};

// The dialogs' window colour (the shared opaque panel).
constexpr Rgb kPanel{23, 28, 41};

struct Shot {
    test::RunResult run;
    engine::Bitmap image;
    std::string error;
};

class ScreenshotDialogsTest : public ::testing::Test {
protected:
    static std::vector<std::string> race(const TempDir& dir, const std::string& name) {
        const std::string data = (dir.path() / (name + "-data")).string();
        // A player who is past the first launch and holds no diamonds.
        runVelkora({"prefs", "set", "run0", "string", "check", "--data-dir", data});
        runVelkora({"prefs", "set", "userdiamonds", "int", "0", "--data-dir", data});
        return {"--scene", "race", "--ads", "off", "--seed", "1", "--dt", "0.05", "--data-dir", data};
    }
    static Shot take(std::vector<std::string> args, const std::string& file, double at) {
        Shot s;
        const std::string path = (dir_->path() / file).string();
        for (const std::string& a :
             {std::string("--screenshot"), path, std::string("--at"), std::to_string(at),
              std::string("--quit-after"), std::to_string(at + 0.2)}) {
            args.push_back(a);
        }
        s.run = runVelkora(args);
        if (auto image = engine::loadPngFile(path, &s.error)) {
            s.image = std::move(*image);
        }
        return s;
    }

    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            skipReason_ = "no display (DISPLAY is unset); CTest runs this through tools/xvfb-test";
            return;
        }
        dir_ = std::make_unique<TempDir>();
        std::vector<std::string> headless = race(*dir_, "headless");
        for (const char* a : {"--headless", "--autopilot", "crash", "--quit-after", "60"}) {
            headless.push_back(a);
        }
        const test::RunResult timing = runVelkora(headless);
        std::ifstream events(dir_->path() / "headless-data" / "analytics.jsonl");
        for (std::string line; std::getline(events, line);) {
            const auto e = nlohmann::json::parse(line, nullptr, false);
            if (e.is_discarded()) {
                continue;
            }
            if (e["event"] == "accidentcontinueprogression:panelshow" && offerAt_ < 0) {
                offerAt_ = e["t"].get<double>();
            } else if (e["event"] == "gameplay:gameovershow" && gameOverAt_ < 0) {
                gameOverAt_ = e["t"].get<double>();
            }
        }
        if (offerAt_ < 0 || gameOverAt_ < 0) {
            skipReason_.clear();
            setupError_ = "the crash autopilot's race had no offer or game over: " + timing.err;
            return;
        }
        std::ofstream(dir_->path() / "pause.txt") << "1 click RaceHud/Dashboard/PauseButton\n"
                                                     "1.5 click RaceHud/PauseMenu/Window/Settings\n";
        std::vector<std::string> pause = race(*dir_, "pause");
        pause.push_back("--script");
        pause.push_back((dir_->path() / "pause.txt").string());
        std::vector<std::string> offer = race(*dir_, "offer"), over = race(*dir_, "over");
        for (auto* args : {&offer, &over}) {
            args->push_back("--autopilot");
            args->push_back("crash");
        }
        // One after the other: a window that is not in front holds its game.
        settings_ = take(pause, "settings.png", 2.5);
        offer_ = take(offer, "offer.png", offerAt_ - 0.025);
        over_ = take(over, "over.png", gameOverAt_ + 3.0);
    }
    static void TearDownTestSuite() { dir_.reset(); }

    void SetUp() override {
        if (!skipReason_.empty()) {
            GTEST_SKIP() << skipReason_;
        }
        ASSERT_TRUE(setupError_.empty()) << setupError_;
    }
    static void expectShot(const Shot& s) {
        ASSERT_EQ(s.run.exitCode, 0) << s.run.err;
        ASSERT_FALSE(s.image.empty()) << s.error << "\n" << s.run.err;
        ASSERT_EQ(s.image.width, 1280);
    }
    static Rgb at(const Shot& s, int x, int y) {
        const glm::u8vec4 c = s.image.at(x, y);
        return {c.r, c.g, c.b};
    }
    template <class F> static int count(const Shot& s, const Box& b, F&& predicate) {
        int n = 0;
        for (int y = b.y0; y < b.y1; ++y) {
            for (int x = b.x0; x < b.x1; ++x) {
                n += predicate(at(s, x, y)) ? 1 : 0;
            }
        }
        return n;
    }
    static bool near(Rgb c, Rgb want, int tolerance) {
        return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
               std::abs(c.b - want.b) <= tolerance;
    }
    // A stretch of a dialog's window with no widget of its own is the panel colour throughout, to
    // a level (a 94 % window over the pause menu's text is 3 to 4 levels off):
    // nothing of the screen below shows through.
    static void expectOpaque(const Shot& s, const Box& b) {
        EXPECT_GE(count(s, b, [](Rgb c) { return near(c, kPanel, 1); }), b.area() * 97 / 100)
            << "the window lets the screen below show through";
    }
    static int white(const Shot& s, const Box& b) {
        return count(s, b, [](Rgb c) { return c.luminance() > 200 && c.spread() < 40; });
    }

    static inline std::unique_ptr<TempDir> dir_;
    static inline std::string skipReason_, setupError_;
    static inline double offerAt_ = -1.0, gameOverAt_ = -1.0;
    static inline Shot settings_, offer_, over_;
};

TEST_F(ScreenshotDialogsTest, SettingsOverThePauseMenuHideItCompletely) {
    expectShot(settings_);
    // Below the keys button the settings window is empty; the pause menu's Quit button lies
    // beneath it.
    expectOpaque(settings_, {420, 528, 860, 556});
    EXPECT_GT(white(settings_, {480, 60, 800, 110}), 200) << "the Settings title";
}

TEST_F(ScreenshotDialogsTest, TheContinueOfferShowsTheDiamondsAndADisabledPayButton) {
    expectShot(offer_);
    expectOpaque(offer_, {382, 300, 440, 600});
    EXPECT_GT(white(offer_, {460, 120, 820, 170}), 200) << "the Continue? title";
    // "You have [diamond] x 0", in the diamonds' colour.
    EXPECT_GT(count(offer_, {450, 298, 830, 334}, [](Rgb c) { return near(c, {89, 217, 255}, 40); }), 60);
    // The pay button is a flat grey, not blue, and a note says why.
    const Box pay{460, 350, 820, 402};
    EXPECT_GT(count(offer_, pay,
                    [](Rgb c) { return c.spread() < 20 && c.luminance() > 70 && c.luminance() < 120; }),
              pay.area() / 2);
    EXPECT_LT(count(offer_, pay, [](Rgb c) { return c.b > c.r + 60; }), pay.area() / 10) << "still blue";
    EXPECT_GT(count(offer_, {450, 412, 830, 440},
                    [](Rgb c) { return c.r > 200 && c.g > 80 && c.g < 160 && c.b < 80; }),
              30)
        << "the not-enough-diamonds note";
}

TEST_F(ScreenshotDialogsTest, TheGameOverPanelHasColumnHeadingsAndMarksANewBest) {
    expectShot(over_);
    expectOpaque(over_, {268, 100, 292, 600});
    EXPECT_GT(count(over_, {570, 88, 772, 114},
                    [](Rgb c) {
                        return near(c, {191, 204, 224}, 40);
                    }),
              40)
        << "the Result heading";
    EXPECT_GT(count(over_, {830, 88, 982, 114},
                    [](Rgb c) {
                        return near(c, {255, 199, 25}, 40);
                    }),
              40)
        << "the Cash heading";
    // The first race of this player beats a best of 0: the accent mark beside the score.
    const Box mark{815, 128, 975, 160};
    EXPECT_GT(count(over_, mark, [](Rgb c) { return near(c, {255, 199, 25}, 40); }), mark.area() / 2);
}

} // namespace
} // namespace velkora
