#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens an address in the system's browser or store. Receives only addresses that passed
// checkOpenableAddress (see Browser).
class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    virtual void open(const std::string& address) = 0;
};

// Headless runs and tests: remembers every address it was handed (and logs it), opens nothing.
class RecordingAddressOpener final : public AddressOpener {
public:
    void open(const std::string& address) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

// The desktop: starts the opener program (xdg-open) with the address as its one argument,
// never through a shell, and without waiting for it. A program that can't be started is logged.
class DesktopAddressOpener final : public AddressOpener {
public:
    static constexpr const char* kDefaultProgram = "xdg-open";

    explicit DesktopAddressOpener(std::string program = kDefaultProgram);
    ~DesktopAddressOpener() override;
    DesktopAddressOpener(const DesktopAddressOpener&) = delete;
    DesktopAddressOpener& operator=(const DesktopAddressOpener&) = delete;

    void open(const std::string& address) override;
    // Collects the opener processes that have ended (also done by every open()).
    void reapFinished();
    std::size_t runningCount() const { return children_.size(); }

private:
    std::string program_;
    std::vector<int> children_; // process ids not yet collected
};

// Whether `address` may be opened, and the form it is opened in. Accepted: http and https
// addresses with a host, and addresses of `extraSchemes` (a store's own scheme, "market");
// characters outside the URL syntax are percent-encoded. Refused: other schemes (file:,
// javascript:, data: ...), an address starting with "-", blanks at either end, control
// characters, more than 2048 characters.
struct OpenableAddress {
    std::string address; // the form to open; empty when refused
    std::string refusal; // why it was refused; empty when accepted

    bool ok() const { return refusal.empty(); }
};
OpenableAddress checkOpenableAddress(std::string_view address,
                                     const std::vector<std::string>& extraSchemes = {});

} // namespace engine
