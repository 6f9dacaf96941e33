#include "Engine/Render/FrameClear.h"

namespace engine {

bool FrameClear::keepsBuffers(std::string_view rendererName) {
#ifdef __EMSCRIPTEN__
    // The browser clears the drawing buffer once it has shown it.
    (void)rendererName;
    return false;
#else
    return rendererName.starts_with("llvmpipe") || rendererName.starts_with("softpipe");
#endif
}

FrameClear::Plan FrameClear::next(glm::ivec2 size, bool keeps, bool covered) {
    Plan plan;
    if (!keeps) {
        halves_ = false;
        return plan;
    }
    // A new or resized target holds nothing to build on.
    const bool builds = halves_ && size == size_;
    upper_ = builds ? !upper_ : false;
    halves_ = true;
    size_ = size;
    plan.depth = plan.colour = !(builds && covered);
    plan.clearDepth = kGap;
    plan.nearDepth = upper_ ? 1.0f : 0.0f;
    plan.farDepth = upper_ ? kUpperFar : kLowerFar;
    plan.nearerIsGreater = upper_;
    return plan;
}

} // namespace engine
