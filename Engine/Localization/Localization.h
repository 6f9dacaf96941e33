#pragma once

#include "Engine/Localization/LocalizationService.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's localization service: one process-wide LocalizationService behind static calls, so
// components read texts without holding a reference:
//
//   label.setText(Localization::get("GAME/GOOD"));
//
// The chosen language is kept in the preference store under kLanguagePreference (written when the
// engine services are open; saved with the rest of the store).
class Localization {
public:
    static constexpr std::string_view kLanguagePreference = "localization.language";

    static LocalizationService& service();

    // Loads the tables of `folder` (usually <content root>/Localization) and picks the language:
    // the stored choice when it is still loaded, else `fallback`, else the first table's.
    // Returns the number of tables loaded.
    static int load(const std::filesystem::path& folder, std::string_view fallback = "en");

    static const std::string& get(std::string_view term) { return service().get(term); }
    static bool hasTerm(std::string_view term) { return service().hasTerm(term); }
    static std::uint64_t revision() { return service().revision(); }
    static const std::string& currentLanguage() { return service().currentLanguage(); }
    static const std::string& currentLanguageName() { return service().currentLanguageName(); }
    static const std::vector<LanguageInfo>& languages() { return service().languages(); }

    // Switches the language (see LocalizationService::setLanguage) and stores the choice.
    static bool setLanguage(std::string_view code);

    static int subscribe(LocalizationService::Listener listener) {
        return service().subscribe(std::move(listener));
    }
    static void unsubscribe(int id) { service().unsubscribe(id); }
};

} // namespace engine
