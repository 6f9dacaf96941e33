/*
 * Checks how FrameClear decides what a frame has to clear and which part of the depth range it may
 * use. The first test sorts renderer names by whether their buffers survive a frame. The second
 * passes a run of frames through one FrameClear and compares each plan with a table. A plan
 * depends on the frames before it, so the table's steps hold only in the order they are written.
 */
#include "Engine/Render/FrameClear.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FrameClearTest, OnlySoftwareRasterisersKeepTheirBuffers) {
    EXPECT_TRUE(FrameClear::keepsBuffers("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(FrameClear::keepsBuffers("softpipe"));
    EXPECT_FALSE(FrameClear::keepsBuffers("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    // This name contains "LLVM" just as the llvmpipe one does, so looking for that word alone
    // would take a GPU for a software rasteriser.
    EXPECT_FALSE(FrameClear::keepsBuffers("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)"));
    EXPECT_FALSE(FrameClear::keepsBuffers(""));
}

TEST(FrameClearTest, FramesThatSetEveryPixelAlternateHalvesWithoutClearing) {
    struct Step {
        const char* what;
        glm::ivec2 size;
        bool keeps, covered;
        bool clears; // depth and colour alike
        bool upper;
    };
    const glm::ivec2 window{1280, 720};
    const Step steps[] = {
        {"the first frame has nothing to build on", window, true, true, true, false},
        {"covered: the other half, no clear", window, true, true, false, true},
        {"and back", window, true, true, false, false},
        {"a frame that may leave pixels unset clears, and still alternates", window, true, false, true, true},
        {"after a cleared frame a covered one needs none", window, true, true, false, false},
        {"resized: the buffers are new", {800, 600}, true, true, true, false},
        {"then alternating at the new size", {800, 600}, true, true, false, true},
        {"a GPU clears every frame over the whole range", {800, 600}, false, true, true, false},
        {"and after one, starts afresh", {800, 600}, true, true, true, false},
    };
    // One object serves the whole table, since it carries the last size and half from step to
    // step.
    FrameClear clear;
    for (const Step& s : steps) {
        const FrameClear::Plan plan = clear.next(s.size, s.keeps, s.covered);
        EXPECT_EQ(plan.depth, s.clears) << s.what;
        EXPECT_EQ(plan.colour, s.clears) << s.what;
        EXPECT_EQ(plan.nearerIsGreater, s.upper) << s.what;
        if (!s.keeps) {
            EXPECT_EQ(plan.nearDepth, 0.0f) << s.what;
            EXPECT_EQ(plan.farDepth, 1.0f) << s.what;
            EXPECT_EQ(plan.clearDepth, 1.0f) << s.what;
            continue;
        }
        // Whatever the other half left, and the cleared gap, lie behind all of this half.
        EXPECT_EQ(plan.nearDepth, s.upper ? 1.0f : 0.0f) << s.what;
        EXPECT_EQ(plan.farDepth, s.upper ? FrameClear::kUpperFar : FrameClear::kLowerFar) << s.what;
        EXPECT_EQ(plan.clearDepth, FrameClear::kGap) << s.what;
    }
    // The lower half runs from 0 up to kLowerFar and the upper half from 1 down to kUpperFar, with
    // the gap between them. A depth left by one half therefore fails to hide anything drawn in the
    // other.
    EXPECT_LT(FrameClear::kLowerFar, FrameClear::kGap);
    EXPECT_GT(FrameClear::kUpperFar, FrameClear::kGap);
}

} // namespace
} // namespace engine
