/*
 * Keeps the loaded tables and answers lookups from the one at index current_, handing back the key
 * when that table lacks it. tables_ and infos_ are filled and cleared together, so an index means
 * the same language in both. Loading, switching and clearing update the state and revision_ first
 * and call notify last, so listeners that look texts up again get the new ones. Listener lists are
 * replaced by changed copies, which lets notify walk an old list while callbacks subscribe or
 * unsubscribe.
 */
#include "Engine/Localization/LocalizationService.h"

#include "Engine/Core/Log.h"

#include <algorithm>
#include <system_error>

namespace engine {

namespace {

// Gives functions that return a reference something lasting to refer to when there is no table or
// term.
const std::string kEmpty;

// "a, b, c" with at most `limit` names, then "...".
std::string listSome(const std::vector<std::string_view>& names, std::size_t limit = 5) {
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < limit; ++i) {
        if (i > 0) {
            out += ", ";
        }
        out += names[i];
    }
    if (names.size() > limit) {
        out += ", ...";
    }
    return out;
}

} // namespace

int LocalizationService::loadFolder(const std::filesystem::path& folder, std::string_view preferred,
                                    std::string_view fallback) {
    // Must be a copy: clearing tables_ below destroys the string that currentLanguage() refers to.
    const std::string previous = currentLanguage();
    ++revision_;
    tables_.clear();
    infos_.clear();
    catalogue_.reset();
    // Also ends the references get() gave out for missing keys, and lets their warnings be logged
    // again for the new tables.
    missing_.clear();
    current_ = -1;

    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code overloads report failures without throwing. A read error ends the walk, and
    // the files found up to then are still loaded.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (p.extension() == ".json" && it->is_regular_file(ec)) {
            files.push_back(p);
        }
    }
    if (ec) {
        Log::error("Localization folder '" + folder.string() + "' can't be read: " + ec.message());
    }
    // Directory order is unspecified; sorting fixes which table comes first and which of two
    // tables with the same code is kept.
    std::sort(files.begin(), files.end());

    // The catalogue goes first because addTable checks against it; in plain name order "de.json"
    // would be added before "terms.json" and go unchecked.
    for (const auto& file : files) {
        if (file.filename() == kCatalogueFile) {
            catalogue_ = LocalizationFiles::loadCatalogue(file);
        }
    }
    for (const auto& file : files) {
        if (file.filename() == kCatalogueFile) {
            continue;
        }
        if (std::optional<LanguageTable> table = LocalizationFiles::loadTable(file)) {
            addTable(std::move(*table), file.string());
        }
    }

    // addTable has already made index 0 current, so no branch is needed when neither code is
    // found. With "de" and "en" loaded, preferred "fr" and fallback "en" give index 1; fallback
    // "es" leaves 0, "de".
    if (tables_.empty()) {
        Log::error("No localization table could be loaded from '" + folder.string() + "'");
    } else if (const LanguageTable* p = find(preferred)) {
        current_ = static_cast<int>(p - tables_.data());
    } else if (const LanguageTable* f = find(fallback)) {
        current_ = static_cast<int>(f - tables_.data());
    }
    // Reloading the same language with other texts tells no listener; revision() is what shows
    // that change.
    if (currentLanguage() != previous) {
        notify();
    }
    return static_cast<int>(tables_.size());
}

bool LocalizationService::addTable(LanguageTable table, std::string_view source) {
    if (hasLanguage(table.code)) {
        Log::error("Localization file '" + std::string(source) + "' is skipped: language '" + table.code +
                   "' is already loaded");
        return false;
    }
    checkAgainstCatalogue(table, source);
    ++revision_; // the tables move: references handed out before may dangle
    // Has to copy code and name before the next line moves the table away.
    infos_.push_back({table.code, table.name});
    tables_.push_back(std::move(table));
    if (current_ < 0) {
        current_ = 0;
    }
    return true;
}

// Only logs; the table is added either way. With catalogue keys A and B and table keys B and C, A
// is lacking and C is extra. Tables already added are not checked again when setCatalogue is
// called.
void LocalizationService::checkAgainstCatalogue(const LanguageTable& table, std::string_view source) const {
    if (!catalogue_) {
        return;
    }
    std::vector<std::string_view> lacking;
    for (const auto& [key, note] : catalogue_->terms) {
        if (!table.terms.contains(key)) {
            lacking.push_back(key);
        }
    }
    std::vector<std::string_view> extra;
    for (const auto& [key, text] : table.terms) {
        if (!catalogue_->terms.contains(key)) {
            extra.push_back(key);
        }
    }
    if (!lacking.empty()) {
        Log::warning("Localization file '" + std::string(source) + "' lacks " +
                     std::to_string(lacking.size()) + " term(s) of the catalogue: " + listSome(lacking));
    }
    if (!extra.empty()) {
        Log::warning("Localization file '" + std::string(source) + "' has " + std::to_string(extra.size()) +
                     " term(s) the catalogue does not list: " + listSome(extra));
    }
}

void LocalizationService::clear() {
    // Read before the reset, so that clearing an already empty service stays silent.
    const bool had = current_ >= 0;
    ++revision_;
    tables_.clear();
    infos_.clear();
    catalogue_.reset();
    missing_.clear();
    current_ = -1;
    if (had) {
        notify();
    }
}

// The pointer leads into tables_, so callers can subtract tables_.data() to get the index, but it
// must not be kept across a change of tables_.
const LanguageTable* LocalizationService::find(std::string_view code) const {
    for (const LanguageTable& t : tables_) {
        if (t.code == code) {
            return &t;
        }
    }
    return nullptr;
}

const std::string& LocalizationService::currentLanguage() const {
    return current_ >= 0 ? tables_[static_cast<std::size_t>(current_)].code : kEmpty;
}

const std::string& LocalizationService::currentLanguageName() const {
    return current_ >= 0 ? tables_[static_cast<std::size_t>(current_)].name : kEmpty;
}

bool LocalizationService::setLanguage(std::string_view code) {
    const LanguageTable* table = find(code);
    if (!table) {
        Log::warning("Language '" + std::string(code) + "' is not loaded; the language stays '" +
                     currentLanguage() + "'");
        return false;
    }
    const int index = static_cast<int>(table - tables_.data());
    // Returns before revision_ moves, so texts that callers have kept stay current.
    if (index == current_) {
        return true;
    }
    current_ = index;
    ++revision_;
    notify();
    return true;
}

const std::string& LocalizationService::get(std::string_view term) {
    if (term.empty()) {
        return kEmpty;
    }
    if (current_ >= 0) {
        const TermMap& terms = tables_[static_cast<std::size_t>(current_)].terms;
        if (const auto it = terms.find(term); it != terms.end()) {
            return it->second;
        }
    }
    // The key is copied into missing_ because `term` is only a view and may not outlive the call.
    // Map nodes do not move on insertion, so a key handed out earlier stays valid as others are
    // added.
    auto it = missing_.find(term);
    if (it == missing_.end()) {
        it = missing_.emplace(std::string(term), std::set<std::string, std::less<>>{}).first;
    }
    // While no language is loaded this is the empty code, which limits that warning to one per key
    // as well.
    const std::string& code = currentLanguage();
    if (!it->second.contains(code)) {
        it->second.emplace(code);
        if (current_ >= 0) {
            Log::warning("Localization term '" + it->first + "' is missing in language '" + code + "'");
        } else {
            Log::warning("Localization term '" + it->first + "' asked for while no language is loaded");
        }
    }
    return it->first;
}

bool LocalizationService::hasTerm(std::string_view term) const {
    return current_ >= 0 && tables_[static_cast<std::size_t>(current_)].terms.contains(term);
}

int LocalizationService::subscribe(Listener listener) {
    // A running notify keeps its own older list, so a listener added during an announcement first
    // hears the next change.
    auto next = std::make_shared<ListenerList>(listeners_ ? *listeners_ : ListenerList{});
    const int id = nextId_++;
    next->push_back({id, std::move(listener)});
    listeners_ = std::move(next);
    return id;
}

void LocalizationService::unsubscribe(int id) {
    if (!listeners_) {
        return;
    }
    auto next = std::make_shared<ListenerList>(*listeners_);
    std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
    listeners_ = std::move(next);
}

void LocalizationService::notify() {
    // Iterate a snapshot, so listeners may subscribe or unsubscribe while being told.
    const std::shared_ptr<const ListenerList> snapshot = listeners_;
    if (!snapshot) {
        return;
    }
    // Copied because a listener may load or clear tables, which would destroy the string behind a
    // reference.
    const std::string code = currentLanguage();
    for (const Entry& e : *snapshot) {
        // Checks the live list, since the snapshot still holds listeners that an earlier callback
        // removed. listeners_ can't be null here: once set, it is only swapped for another list.
        const bool stillSubscribed = std::any_of(listeners_->begin(), listeners_->end(),
                                                 [&](const Entry& live) { return live.id == e.id; });
        if (stillSubscribed) {
            e.fn(code);
        }
    }
}

} // namespace engine
