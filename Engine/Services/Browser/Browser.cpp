/*
 * Keeps one opener and one list of extra schemes for the process. openURL() passes on only the
 * checked, encoded form; a refusal or a missing opener is logged and gives false.
 */
#include "Engine/Services/Browser/Browser.h"

#include "Engine/Core/Log.h"

namespace engine {

namespace {
struct State {
    std::unique_ptr<AddressOpener> opener;
    std::vector<std::string> extraSchemes;
};
State& state() {
    static State s;
    return s;
}
} // namespace

std::unique_ptr<AddressOpener> Browser::install(std::unique_ptr<AddressOpener> opener) {
    // After the swap the parameter holds the previous opener, which the caller then owns.
    std::swap(state().opener, opener);
    return opener;
}

AddressOpener* Browser::opener() {
    return state().opener.get();
}

void Browser::setExtraSchemes(std::vector<std::string> schemes) {
    state().extraSchemes = std::move(schemes);
}

const std::vector<std::string>& Browser::extraSchemes() {
    return state().extraSchemes;
}

bool Browser::openURL(std::string_view address) {
    const OpenableAddress checked = checkOpenableAddress(address, state().extraSchemes);
    if (!checked.ok()) {
        Log::warning("Address not opened: " + checked.refusal);
        return false;
    }
    if (!state().opener) {
        Log::info("Address not opened (no opener on this platform): " + checked.address);
        return false;
    }
    // open() reports nothing back, so true doesn't mean that a page appeared.
    state().opener->open(checked.address);
    return true;
}

void Browser::reset() {
    state().opener.reset();
    state().extraSchemes.clear();
}

} // namespace engine
