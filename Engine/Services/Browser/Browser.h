#pragma once

#include "Engine/Services/Browser/AddressOpener.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opening an address in the system's browser (or the store), for any caller. Every address is
// checked first (checkOpenableAddress); a refused one is logged ("Address not opened: ...") and
// never reaches the opener.
class Browser {
public:
    // Replaces the opener; returns the previous one. Without one, addresses are only logged.
    static std::unique_ptr<AddressOpener> install(std::unique_ptr<AddressOpener> opener);
    static AddressOpener* opener();
    // Schemes accepted besides http and https (lower case, without ':'), e.g. a store's own.
    static void setExtraSchemes(std::vector<std::string> schemes);
    static const std::vector<std::string>& extraSchemes();

    // True when the address was handed to the opener.
    static bool openURL(std::string_view address);

    // No opener, no extra schemes: the state of a new process.
    static void reset();
};

} // namespace engine
