// Quitting while the start scene's loading bar still tweens destroys the suspended loading
// sequences with the runtime. Their waits hold references (a tween handle, the scene load), which
// must be released exactly once: a double release corrupted the heap at exit (seen by the
// sanitizer build). A frame time of 0.1 s takes the loading bar's tween path.
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

namespace velkora {
namespace {

TEST(QuitMidLoadTest, QuittingWhileTheLoadingBarTweensEndsCleanly) {
    for (const char* quitAfter : {"1.6", "2.2"}) {
        test::TempDir dir;
        const auto r = test::runVelkora({"--headless", "--seed", "1", "--ads", "off", "--dt", "0.1",
                                         "--quit-after", quitAfter, "--data-dir", dir.str()});
        EXPECT_EQ(r.exitCode, 0) << "quit after " << quitAfter << " s:\n" << r.err.substr(0, 4000);
    }
}

} // namespace
} // namespace velkora
