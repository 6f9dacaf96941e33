#pragma once

#include "Engine/Services/Browser/AddressOpener.h"

namespace engine {

// The browser build: opens the address in a new tab, cut off from this page (noopener,
// noreferrer). Browsers allow that only shortly after a tap or key press; a blocked tab is logged.
class TabOpener final : public AddressOpener {
public:
    void open(const std::string& address) override;
};

} // namespace engine
