#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using TermMap = std::map<std::string, std::string, std::less<>>;

// The texts of one language, read from a table file:
//   {"code": "en", "name": "English", "terms": {"GAME/GOOD": "Good!", ...}}
// `code` is a language code ("en", "de", "pt-BR": letters, then optional "-" parts of letters and
// digits, at most 16 characters); `name` is the language's own name for a language menu.
struct LanguageTable {
    std::string code;
    std::string name;
    TermMap terms;
};

// The list of every term key the game shows, with a note for translators:
//   {"terms": {"GAME/GOOD": "Praise word of the combo counter, 4 or more in a row", ...}}
struct TermCatalogue {
    TermMap terms;
};

// Reading of localization files. Every file is capped at kMaxFileSize bytes and kMaxDepth levels
// of nesting. A fault that spoils the whole file gives nothing and logs one error naming the
// file; a single bad term (a value that is not a string) is logged and left out, the rest loads.
class LocalizationFiles {
public:
    static constexpr std::size_t kMaxFileSize = 1024u * 1024u;
    static constexpr int kMaxDepth = 16;

    static std::optional<LanguageTable> loadTable(const std::filesystem::path& file);
    static std::optional<TermCatalogue> loadCatalogue(const std::filesystem::path& file);

    // The same from text already in memory; `source` names it in the log.
    static std::optional<LanguageTable> parseTable(std::string_view text, std::string_view source);
    static std::optional<TermCatalogue> parseCatalogue(std::string_view text, std::string_view source);

    static bool isValidLanguageCode(std::string_view code);
};

} // namespace engine
