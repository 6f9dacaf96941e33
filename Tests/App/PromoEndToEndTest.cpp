// The cross-promotion as a player's launch runs it: without network the game starts and plays
// exactly as with the advertisement switched off, and the failed download is one log line.
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velkora {
namespace {

using test::runVelkora;
using test::TempDir;

int countLines(const std::string& text, const std::string& needle) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        n += line.find(needle) != std::string::npos ? 1 : 0;
    }
    return n;
}

TEST(PromoEndToEndTest, WithoutNetworkTheDefaultAddressPlaysExactlyAsPromoOff) {
    // A network namespace of its own has no network at all (not even a name server); where none
    // can be made, the tests' closed proxy stands for the missing network.
    const bool isolated = std::system("unshare -rn true >/dev/null 2>&1") == 0;
    const std::vector<std::string> wrapper =
        isolated ? std::vector<std::string>{"unshare", "-rn"} : std::vector<std::string>{};
    const std::vector<std::string> env =
        isolated ? std::vector<std::string>{"all_proxy=", "no_proxy="} : std::vector<std::string>{};
    // The download goes out from the second frame and a quit does not wait for it, while a
    // headless race runs on a virtual clock: at the default 1/60 s frames its 40 s take some 30 ms,
    // about as long as libcurl's load and the failed lookup on a busy machine. Millisecond frames
    // give the run some 0.2 s, ample time for the answer to arrive before the quit.
    const std::vector<std::string> race = {"--headless", "--scene",      "race", "--autopilot",
                                           "drive",      "--seed",       "3",    "--dt",
                                           "0.001",      "--quit-after", "40",   "--summary"};

    TempDir withPromo, withoutPromo;
    std::vector<std::string> a = race, b = race;
    a.insert(a.end(), {"--data-dir", withPromo.str()});
    b.insert(b.end(), {"--data-dir", withoutPromo.str(), "--promo", "off"});
    const auto promo = runVelkora(a, env, {}, wrapper);
    const auto off = runVelkora(b, env, {}, wrapper);
    ASSERT_EQ(promo.exitCode, 0) << promo.err;
    ASSERT_EQ(off.exitCode, 0) << off.err;
    EXPECT_FALSE(promo.out.empty());
    EXPECT_EQ(promo.out, off.out) << "the same --summary";
    EXPECT_EQ(countLines(promo.err, "ZPADPlugin Error: "), 1) << promo.err;
    EXPECT_EQ(countLines(off.err, "ZPADPlugin"), 0) << off.err;
}

TEST(PromoEndToEndTest, WithDevTheSdkTestPanelAnswersNotAvailableOnTheDesktop) {
    TempDir dir;
    const auto script = dir.path() / "panel.txt";
    std::ofstream(script) << "1 key down F10\n1.1 key up F10\n2 click PubnetTestPanel/Panel/PreloadBanner\n"
                             "2.5 click PubnetTestPanel/Panel/LinkToMoregame\n";
    const auto r =
        runVelkora({"--headless", "--dev", "--promo", "off", "--scene", "race", "--data-dir",
                    (dir.path() / "data").string(), "--script", script.string(), "--quit-after", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(countLines(r.err, "Java bridge: not available on this platform"), 1) << r.err;
    EXPECT_EQ(countLines(r.err, "PubnetTestPanel"), 0) << "both clicks reached their buttons: " << r.err;
}

TEST(PromoEndToEndTest, ThePromoOptionTakesOffOrAWebAddress) {
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "on", "-x"}) {
        const auto r = runVelkora({"--headless", "--promo", bad, "--quit-after", "0"});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.err.find("--promo takes off or the http or https address"), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace velkora
