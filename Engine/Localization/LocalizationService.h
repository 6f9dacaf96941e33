#pragma once

#include "Engine/Localization/LanguageTable.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct LanguageInfo {
    std::string code;
    std::string name; // the language's own name, for a language menu

    bool operator==(const LanguageInfo&) const = default;
};

// Texts by term key in the current language, with run-time language switching.
//
// A localization folder holds one table file per language, "<anything>.json" in the format of
// LanguageTable, and optionally the key catalogue "terms.json" (TermCatalogue). Loading checks every
// table against the catalogue and logs the terms a table lacks or has beyond it.
class LocalizationService {
public:
    using Listener = std::function<void(const std::string& code)>;
    static constexpr std::string_view kCatalogueFile = "terms.json";

    LocalizationService() = default;
    LocalizationService(const LocalizationService&) = delete;
    LocalizationService& operator=(const LocalizationService&) = delete;

    // Replaces everything loaded with the tables of `folder` (files in name order; a file that
    // can't be used is logged and skipped). The language becomes `preferred` when a table has it,
    // else `fallback`, else the first table's; listeners hear of it when it differs from the
    // language before. Returns the number of tables loaded; 0 also logs an error.
    int loadFolder(const std::filesystem::path& folder, std::string_view preferred = "en",
                   std::string_view fallback = {});

    // Adds a table; a second table with a code already loaded is refused (logged). The first table
    // added becomes the current language.
    bool addTable(LanguageTable table, std::string_view source = "table");
    void setCatalogue(std::optional<TermCatalogue> catalogue) { catalogue_ = std::move(catalogue); }
    const std::optional<TermCatalogue>& catalogue() const { return catalogue_; }
    // Drops every table and the catalogue; the current language becomes "".
    void clear();

    // Loaded languages, in the order they were added.
    const std::vector<LanguageInfo>& languages() const { return infos_; }
    bool hasLanguage(std::string_view code) const { return find(code) != nullptr; }
    // Code of the current language, "" while nothing is loaded.
    const std::string& currentLanguage() const;
    const std::string& currentLanguageName() const;

    // Switches the language and tells every listener. An unknown code is logged and changes
    // nothing (false); the current code again is a no-op (true, no notification).
    bool setLanguage(std::string_view code);

    // Text of `term` in the current language. A term the language lacks gives the term key itself
    // and logs one warning per key and language. The empty key gives "" without a warning. The
    // reference stays valid until the tables are replaced or cleared.
    const std::string& get(std::string_view term);
    bool hasTerm(std::string_view term) const;
    // Moves on whenever what get() answers may change, or the references it handed out may no
    // longer be valid: a caller that keeps a text it looked up needs to look again only then.
    std::uint64_t revision() const { return revision_; }

    // Listeners hear every change of the current language (after it took effect). Subscribe when
    // enabled, unsubscribe with the returned id when disabled. A listener removed while a change is
    // being announced is not called any more.
    int subscribe(Listener listener);
    void unsubscribe(int id);
    std::size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    using ListenerList = std::vector<Entry>;

    const LanguageTable* find(std::string_view code) const;
    void checkAgainstCatalogue(const LanguageTable& table, std::string_view source) const;
    void notify();

    std::vector<LanguageTable> tables_;
    std::vector<LanguageInfo> infos_;
    std::optional<TermCatalogue> catalogue_;
    int current_ = -1;
    std::uint64_t revision_ = 0;
    // Missing keys (kept so the key can be handed out by reference) with the languages warned of.
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> missing_;
    std::shared_ptr<const ListenerList> listeners_;
    int nextId_ = 1;
};

} // namespace engine
