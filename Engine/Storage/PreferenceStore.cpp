/*
 * Keeps typed values by key in a sorted map and stores them as a small text file. Setters go
 * through put, which marks the store dirty when something really changes; save turns the map into
 * text with toText and hands it to AtomicFile, and the destructor saves what is still dirty. load
 * reads the file back through parse, which accepts a whole file or nothing. A damaged or oversized
 * file is renamed by setAside and the store starts empty. A store with an empty path lives in
 * memory only: load succeeds without reading, and save fails.
 */
#include "Engine/Storage/PreferenceStore.h"

#include "Engine/Compat/BitCast.h"
#include "Engine/Compat/FloatChars.h"
#include "Engine/Core/Log.h"
#include "Engine/Storage/AtomicFile.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace engine {

namespace {

// parse wants both the word and the version to match exactly. Raising the version therefore makes
// load treat existing files as damaged and move them aside, unless parse learns to read the older
// one.
constexpr std::string_view kHeaderWord = "velkora-prefs";
constexpr int kFileVersion = 1;

// Printable ASCII other than space and backslash. Space separates the fields and a newline ends an
// entry, so neither may appear raw inside a key or value. appendEscaped and unescape share this
// test and must keep agreeing on it.
bool plain(unsigned char c) {
    return c > 0x20 && c < 0x7F && c != '\\';
}

// Turns "a b" into "a\x20b" and doubles a backslash. Empty text adds nothing, so an empty value is
// simply the end of its line.
void appendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (char ch : text) {
        // Unsigned, so a byte of 0x80 or more gives a table index from 8 to 15 below rather than a
        // negative one.
        auto c = static_cast<unsigned char>(ch);
        if (plain(c)) {
            out += ch;
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
}

// Returns -1 for anything but a hex digit. Upper case is read too, though appendEscaped writes
// lower case.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The text of an escaped token, or an empty optional with the reason in `why`.
std::optional<std::string> unescape(std::string_view token, std::string& why) {
    std::string out;
    // Decoding never makes text longer, so the token's size is enough.
    out.reserve(token.size());
    for (std::size_t i = 0; i < token.size(); ++i) {
        auto c = static_cast<unsigned char>(token[i]);
        if (plain(c)) {
            out += token[i];
            continue;
        }
        if (c != '\\') {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "0x%02x", c);
            why = std::string("raw byte ") + buffer + " where only escaped text may stand";
            return std::nullopt;
        }
        // The length tests come first, so an escape cut off by the end of the token falls through
        // to the error instead of reading past it.
        if (i + 1 < token.size() && token[i + 1] == '\\') {
            out += '\\';
            i += 1;
        } else if (i + 3 < token.size() && token[i + 1] == 'x' && hexDigit(token[i + 2]) >= 0 &&
                   hexDigit(token[i + 3]) >= 0) {
            // For "\x41" this is 4 * 16 + 1 = 65, the letter A. Skipping three here and one in the
            // loop header passes the four characters.
            out += static_cast<char>(hexDigit(token[i + 2]) * 16 + hexDigit(token[i + 3]));
            i += 3;
        } else {
            why = "bad escape sequence";
            return std::nullopt;
        }
    }
    return out;
}

// File text quoted in a message: escaped so the log line stays one line, and cut short.
std::string shown(std::string_view text) {
    // Counts bytes before escaping; as each can grow to four characters, the quoted text may reach
    // 160.
    constexpr std::size_t kLimit = 40;
    std::string out;
    appendEscaped(out, text.substr(0, kLimit));
    if (text.size() > kLimit) {
        out += "...";
    }
    return "'" + out + "'";
}

// The conversion has to stop exactly at the end of the text, so a number with anything left over
// behind it is refused, as is empty text.
template <typename T> std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, error] = fromChars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

bool sameValue(const auto& a, const auto& b) {
    if (a.index() != b.index()) {
        return false;
    }
    // Floats are compared by their bits: a NaN set again with the same bits is no change, while
    // 0.0 replaced by -0.0 is one. A plain == would answer both the other way round.
    if (const float* fa = std::get_if<float>(&a)) {
        return bitCast<std::uint32_t>(*fa) == bitCast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// Local time to the second. Two files kept within one second get the same stamp, which freeSibling
// resolves with its counter.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// "<file><suffix>", or with "-N" added when that is taken: never an earlier kept file.
std::filesystem::path freeSibling(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path base = file;
    base += suffix;
    std::filesystem::path name = base;
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as a
    // taken name.
    for (int n = 1; n < 1000 && std::filesystem::symlink_status(name, error).type() !=
                                    std::filesystem::file_type::not_found;
         ++n) {
        name = base;
        name += "-" + std::to_string(n);
    }
    return name;
}

} // namespace

const char* preferenceKindName(PreferenceKind kind) {
    switch (kind) {
    case PreferenceKind::Int:
        return "int";
    case PreferenceKind::Float:
        return "float";
    case PreferenceKind::String:
        return "string";
    }
    return "int";
}

// Searches the names preferenceKindName gives, so the two directions can't drift apart; a new kind
// has to be added to this list as well.
std::optional<PreferenceKind> parsePreferenceKind(std::string_view name) {
    for (PreferenceKind kind : {PreferenceKind::Int, PreferenceKind::Float, PreferenceKind::String}) {
        if (name == preferenceKindName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {}

// The last chance to write unsaved changes. A destructor can't return a status, so a failure goes
// to the log. A memory-only store is left out, since save would report an error for it.
PreferenceStore::~PreferenceStore() {
    if (!dirty_ || file_.empty()) {
        return;
    }
    StorageStatus status = save();
    if (!status) {
        Log::error("Preference store not saved: " + status.error());
    }
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<PreferenceKind> PreferenceStore::kindOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    // The variant's index is the kind, here and in toEntry. The enum's values must stay in step
    // with the order of the alternatives: 0 for int, 1 for float, 2 for string.
    return static_cast<PreferenceKind>(it->second.index());
}

void PreferenceStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void PreferenceStore::deleteAll() {
    if (!values_.empty()) {
        values_.clear();
        dirty_ = true;
    }
}

// No conversion between kinds: a key that holds a float gives the fallback here, just like a
// missing key. getFloat and getString work the same way.
std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t fallback) const {
    auto it = values_.find(key);
    const std::int32_t* v = it == values_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

// Setting an equal value leaves dirty_ alone, so it causes no save at destruction. A value of
// another kind counts as different and replaces the old one, kind included.
void PreferenceStore::put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        dirty_ = true;
    } else if (!sameValue(it->second, value)) {
        it->second = std::move(value);
        dirty_ = true;
    }
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
    put(key, Value(std::in_place_index<0>, value));
}
void PreferenceStore::setFloat(std::string_view key, float value) {
    put(key, Value(std::in_place_index<1>, value));
}
void PreferenceStore::setString(std::string_view key, std::string_view value) {
    put(key, Value(std::in_place_index<2>, std::string(value)));
}

// The text is parsed before anything is stored, so bad input leaves the key's old value in place.
// A string takes the text as it is, even when empty.
StorageStatus PreferenceStore::setFromText(std::string_view key, PreferenceKind kind, std::string_view text) {
    switch (kind) {
    case PreferenceKind::Int:
        if (auto v = parseNumber<std::int32_t>(text)) {
            setInt(key, *v);
            return StorageStatus::success();
        }
        return StorageStatus::failure(StorageError::BadData,
                                      "'" + std::string(text) + "' is not a 32-bit integer");
    case PreferenceKind::Float:
        if (auto v = parseNumber<float>(text)) {
            setFloat(key, *v);
            return StorageStatus::success();
        }
        return StorageStatus::failure(StorageError::BadData, "'" + std::string(text) + "' is not a float");
    case PreferenceKind::String:
        setString(key, text);
        return StorageStatus::success();
    }
    return StorageStatus::failure(StorageError::BadData, "unknown kind");
}

// This text goes into the file as well as into entries, so parseNumber<float> must be able to read
// back whatever it produces.
std::string PreferenceStore::formatFloat(float value) {
    char buffer[64];
    auto [end, error] = toChars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("nan");
}

PreferenceEntry PreferenceStore::toEntry(const std::string& key, const Value& value) {
    PreferenceEntry e{key, static_cast<PreferenceKind>(value.index()), {}};
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        e.value = std::to_string(*i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        e.value = formatFloat(*f);
    } else {
        e.value = std::get<std::string>(value);
    }
    return e;
}

std::optional<PreferenceEntry> PreferenceStore::entry(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return toEntry(it->first, it->second);
}

std::vector<PreferenceEntry> PreferenceStore::entries() const {
    std::vector<PreferenceEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        out.push_back(toEntry(key, value));
    }
    return out;
}

// One int "volume" of 7 gives the lines "velkora-prefs 1", "int volume 7" and "end 1". The map is
// sorted by key, so equal contents give equal bytes whatever the order of the set calls;
// writeIfChanged in save depends on that to skip a write.
std::string PreferenceStore::toText() const {
    std::string out;
    out += kHeaderWord;
    out += ' ';
    out += std::to_string(kFileVersion);
    out += '\n';
    for (const auto& [key, value] : values_) {
        PreferenceEntry e = toEntry(key, value);
        out += preferenceKindName(e.kind);
        out += ' ';
        appendEscaped(out, key);
        out += ' ';
        appendEscaped(out, e.value);
        out += '\n';
    }
    // The count lets parse notice a file that lost whole lines, where each remaining line still
    // looks right.
    out += "end " + std::to_string(values_.size()) + "\n";
    return out;
}

StorageResult<std::map<std::string, PreferenceStore::Value, std::less<>>>
PreferenceStore::parse(std::string_view text) {
    using Map = std::map<std::string, Value, std::less<>>;
    auto damaged = [](std::size_t line, const std::string& why) {
        return StorageResult<Map>::failure(StorageError::BadData,
                                           "line " + std::to_string(line) + ": " + why);
    };
    // Entries collect in a local map and the first bad line ends the parse, so a caller never gets
    // half a store.
    Map values;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    bool ended = false;
    while (pos < text.size()) {
        ++lineNumber;
        std::size_t newline = text.find('\n', pos);
        // Even the last line must end in a newline, which catches a file cut off in the middle of
        // a line.
        if (newline == std::string_view::npos) {
            return damaged(lineNumber, "truncated (the line has no end)");
        }
        std::string_view line = text.substr(pos, newline - pos);
        pos = newline + 1;
        if (ended) {
            return damaged(lineNumber, "text after the end line");
        }

        // For "int volume 7" the word is "int" and the rest "volume 7"; the second space then
        // splits the rest into the key "volume" and the value "7".
        std::size_t firstSpace = line.find(' ');
        std::string_view word = line.substr(0, firstSpace);
        // Without a space, firstSpace + 1 would wrap round to 0 and make the rest the whole line,
        // hence the separate case.
        std::string_view rest =
            firstSpace == std::string_view::npos ? std::string_view() : line.substr(firstSpace + 1);
        if (lineNumber == 1) {
            if (word != kHeaderWord) {
                return damaged(lineNumber, "not a preference store file");
            }
            if (rest != std::to_string(kFileVersion)) {
                return damaged(lineNumber, "unsupported format version " + shown(rest));
            }
            continue;
        }
        if (word == "end") {
            auto count = parseNumber<std::size_t>(rest);
            // Duplicate keys are refused further down, so the map's size equals the number of
            // entry lines read.
            if (!count || *count != values.size()) {
                return damaged(lineNumber, "the end line counts " + shown(rest) + " entries, the file has " +
                                               std::to_string(values.size()));
            }
            ended = true;
            continue;
        }
        auto kind = parsePreferenceKind(word);
        if (!kind) {
            return damaged(lineNumber, "unknown kind " + shown(word));
        }
        std::size_t secondSpace = rest.find(' ');
        // The second space is required even before an empty value: "string name " is valid,
        // "string name" is not. A third raw space ends up in the value, where unescape refuses it.
        if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos) {
            return damaged(lineNumber, "an entry needs a kind, a key and a value");
        }
        std::string why;
        auto key = unescape(rest.substr(0, secondSpace), why);
        if (!key) {
            return damaged(lineNumber, "key: " + why);
        }
        auto valueText = unescape(rest.substr(secondSpace + 1), why);
        if (!valueText) {
            return damaged(lineNumber, "value: " + why);
        }
        // Compared after decoding, so "a" and "\x61" count as the same key.
        if (values.find(*key) != values.end()) {
            return damaged(lineNumber, "key " + shown(*key) + " appears twice");
        }
        Value value;
        if (*kind == PreferenceKind::Int) {
            auto v = parseNumber<std::int32_t>(*valueText);
            if (!v) {
                return damaged(lineNumber, shown(*valueText) + " is not a 32-bit integer");
            }
            value.emplace<0>(*v);
        } else if (*kind == PreferenceKind::Float) {
            auto v = parseNumber<float>(*valueText);
            if (!v) {
                return damaged(lineNumber, shown(*valueText) + " is not a float");
            }
            value.emplace<1>(*v);
        } else {
            value.emplace<2>(std::move(*valueText));
        }
        values.emplace(std::move(*key), std::move(value));
    }
    if (lineNumber == 0) {
        return damaged(1, "the file is empty");
    }
    if (!ended) {
        return damaged(lineNumber, "truncated (no end line)");
    }
    return values;
}

// Text that fails to parse leaves the current values and dirty_ untouched, unlike load, which
// empties the store first. Loaded text counts as clean, so the destructor won't write it to the
// file unless something changes afterwards.
StorageStatus PreferenceStore::loadText(std::string_view text) {
    auto parsed = parse(text);
    if (!parsed) {
        return parsed.status();
    }
    values_ = std::move(parsed.value());
    dirty_ = false;
    return StorageStatus::success();
}

// Drops unsaved changes before reading. Success doesn't mean that values were found: a missing
// file, and a damaged or oversized one after setAside, also give success with an empty store.
StorageStatus PreferenceStore::load() {
    values_.clear();
    dirty_ = false;
    if (file_.empty()) {
        return StorageStatus::success();
    }
    auto content = AtomicFile::readWholeFile(file_, kMaxFileSize);
    if (!content) {
        switch (content.code()) {
        case StorageError::NotFound:
            return StorageStatus::success();
        case StorageError::TooLarge:
            setAside("larger than " + std::to_string(kMaxFileSize) + " bytes");
            return StorageStatus::success();
        // The file couldn't be read, which says nothing about its contents, so it stays where it
        // is and the caller gets the error.
        default:
            return content.status();
        }
    }
    auto parsed = parse(content.value());
    if (!parsed) {
        setAside(parsed.error());
        return StorageStatus::success();
    }
    values_ = std::move(parsed.value());
    return StorageStatus::success();
}

StorageResult<std::filesystem::path> PreferenceStore::keepCopy(std::string_view tag) const {
    if (file_.empty()) {
        return StorageResult<std::filesystem::path>::failure(StorageError::NotFound,
                                                             "the preference store is kept in memory only");
    }
    // Copies what is on disk, not the values in memory, so unsaved changes are not in the copy.
    // The bytes are not parsed, and a damaged file is kept as it is.
    auto content = AtomicFile::readWholeFile(file_, kMaxFileSize);
    if (!content) {
        return content.status();
    }
    std::filesystem::path copy = freeSibling(file_, "." + std::string(tag) + "-" + timestamp());
    if (StorageStatus written = AtomicFile::write(copy, content.value()); !written) {
        return written;
    }
    return copy;
}

// Gets the bad file out of the way because the store goes on empty, and the next save would
// otherwise write over it.
void PreferenceStore::setAside(const std::string& reason) {
    // Never replace an earlier damaged file: the first free name wins.
    const std::filesystem::path aside = freeSibling(file_, ".damaged-" + timestamp());
    std::error_code error;
    // With an error code the rename doesn't throw, so a failure ends up in the warning and loading
    // goes on.
    std::filesystem::rename(file_, aside, error);
    if (error) {
        Log::warning("Preference store '" + file_.string() + "' is damaged (" + reason +
                     ") and could not be moved to '" + aside.string() + "' (" + error.message() +
                     "); starting with an empty store");
    } else {
        Log::warning("Preference store '" + file_.string() + "' is damaged (" + reason + "); moved it to '" +
                     aside.string() + "' and started with an empty store");
    }
}

StorageStatus PreferenceStore::save() {
    if (file_.empty()) {
        return StorageStatus::failure(StorageError::BadName, "the preference store is kept in memory only");
    }
    StorageStatus status = AtomicFile::writeIfChanged(file_, toText());
    // Cleared on success only: after a failed save the changes still count as unsaved, and the
    // destructor tries once more.
    if (status) {
        dirty_ = false;
    }
    return status;
}

} // namespace engine
