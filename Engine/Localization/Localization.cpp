/*
 * Holds the process-wide service and ties its language to the preference store. load reads the
 * stored code before the tables and passes it as the preferred one; setLanguage stores a code only
 * after the service has accepted it.
 */
#include "Engine/Localization/Localization.h"

#include "Engine/Core/Log.h"
#include "Engine/Services/Services.h"

namespace engine {

LocalizationService& Localization::service() {
    static LocalizationService instance;
    return instance;
}

int Localization::load(const std::filesystem::path& folder, std::string_view fallback) {
    LocalizationService& s = service();
    std::string stored;
    if (Services::isOpen()) {
        stored = Preferences::getString(kLanguagePreference);
    }
    const int loaded = s.loadFolder(folder, stored.empty() ? fallback : std::string_view(stored), fallback);
    // With no tables loaded, loadFolder has logged an error already. The stored choice is not
    // overwritten here.
    if (!stored.empty() && loaded > 0 && stored != s.currentLanguage()) {
        Log::warning("The stored language '" + stored + "' is not available; using '" + s.currentLanguage() +
                     "'");
    }
    return loaded;
}

bool Localization::setLanguage(std::string_view code) {
    if (!service().setLanguage(code)) {
        return false;
    }
    if (Services::isOpen()) {
        Preferences::setString(kLanguagePreference, code);
    }
    return true;
}

} // namespace engine
