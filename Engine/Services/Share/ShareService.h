#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;

// Shares a text (an invitation to the game) the way the platform does: a share sheet on a
// phone, the clipboard on the desktop.
class ShareService {
public:
    virtual ~ShareService() = default;
    virtual void share(Runtime& runtime, const std::string& subject, const std::string& text) = 0;
};

// Headless runs and tests: records (and logs) what was shared.
class RecordingShareService final : public ShareService {
public:
    struct Shared {
        std::string subject;
        std::string text;
    };
    void share(Runtime& runtime, const std::string& subject, const std::string& text) override;
    const std::vector<Shared>& shared() const { return shared_; }

private:
    std::vector<Shared> shared_;
};

// The desktop: the text goes to the clipboard, with a short notice on the screen. The clipboard
// writer is the window's (GLFW); without a window the log says the text could not be copied.
class ClipboardShareService final : public ShareService {
public:
    // Returns false when there is no clipboard to write to.
    using ClipboardWriter = std::function<bool(const std::string&)>;

    static constexpr const char* kCopiedNotice = "Copied to the clipboard";

    explicit ClipboardShareService(ClipboardWriter writer = glfwClipboard());
    void share(Runtime& runtime, const std::string& subject, const std::string& text) override;

    // Writes through GLFW while it has a window.
    static ClipboardWriter glfwClipboard();

private:
    ClipboardWriter writer_;
};

// Sharing for any caller; without a service the text is only logged.
class Share {
public:
    static std::unique_ptr<ShareService> install(std::unique_ptr<ShareService> service);
    static ShareService* service();
    static void share(const std::string& subject, const std::string& text);
};

} // namespace engine
