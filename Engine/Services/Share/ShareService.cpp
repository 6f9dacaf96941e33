/*
 * Routes a text to the one installed ShareService, which either records it or copies it to the
 * clipboard. Share::share() hands the text on together with the current Runtime, which the
 * clipboard service needs to show its notice. The installed service is one process-wide slot that
 * install() fills.
 */
#include "Engine/Services/Share/ShareService.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Services/Notice/ScreenNotice.h"

#include <GLFW/glfw3.h>

namespace engine {

namespace {
std::unique_ptr<ShareService>& current() {
    // Built on first use, so install() works at any point of start-up.
    static std::unique_ptr<ShareService> service;
    return service;
}
} // namespace

void RecordingShareService::share(Runtime&, const std::string& subject, const std::string& text) {
    Log::info("Shared \"" + subject + "\": " + text);
    shared_.push_back({subject, text});
}

ClipboardShareService::ClipboardShareService(ClipboardWriter writer) : writer_(std::move(writer)) {}

ClipboardShareService::ClipboardWriter ClipboardShareService::glfwClipboard() {
    return [](const std::string& text) {
        // The window is looked up at each copy, not when the writer is made, so the writer may be
        // created before a window exists.
        GLFWwindow* window = glfwGetCurrentContext();
        if (!window) {
            return false;
        }
        glfwSetClipboardString(window, text.c_str());
        return true;
    };
}

void ClipboardShareService::share(Runtime& runtime, const std::string& subject, const std::string& text) {
    // An empty std::function would throw when called, so it is tested first.
    if (!writer_ || !writer_(text)) {
        Log::warning("Share: no clipboard to copy \"" + subject + "\" to");
        return;
    }
    Log::info("Share: \"" + subject + "\" copied to the clipboard");
    ScreenNotice::show(runtime, kCopiedNotice);
}

std::unique_ptr<ShareService> Share::install(std::unique_ptr<ShareService> service) {
    // The swap leaves the previous service in the parameter, so the caller gets it back and can
    // reinstall it; passing null uninstalls.
    std::swap(current(), service);
    return service;
}

ShareService* Share::service() {
    return current().get();
}

void Share::share(const std::string& subject, const std::string& text) {
    if (!current() || !Runtime::hasCurrent()) {
        Log::info("Share (nothing to share with here): " + text);
        return;
    }
    current()->share(Runtime::current(), subject, text);
}

} // namespace engine
