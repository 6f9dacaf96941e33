#pragma once

#include "Engine/Storage/StorageResult.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class PreferenceKind { Int, Float, String };

// "int", "float", "string": the kind names of the command line and the store file.
const char* preferenceKindName(PreferenceKind kind);
std::optional<PreferenceKind> parsePreferenceKind(std::string_view name);

struct PreferenceEntry {
    std::string key;
    PreferenceKind kind;
    // Text form: int as decimal, float in the shortest form that reads back to the same value,
    // string as stored.
    std::string value;

    friend bool operator==(const PreferenceEntry&, const PreferenceEntry&) = default;
};

// The persistent key-value store of the player's preferences and progress.
//
// Each key holds one value of one kind; setting another kind replaces it, and a getter of another
// kind returns its default. Changes stay in memory until save(), which also runs when a store with
// unsaved changes is destroyed.
//
// The file is plain ASCII text, one entry a line, so it can be read and compared by hand:
//
//   velkora-prefs 1
//   int usercash 250
//   float bgmvol 0.5
//   string run0 check
//   end 3
//
// Each entry is "<kind> <key> <value>" separated by single spaces. Key and value are escaped:
// printable ASCII other than space and backslash stands for itself, "\\" is a backslash, and every
// other byte (space, control bytes, bytes above 0x7E) is "\xHH" with two lowercase hex digits, so
// neither ever contains a space or a line break. Each key appears once (the writer sorts them by key; the
// reader does not insist). The final "end <count>" line with the number of entries makes a truncated file
// detectable. A file that breaks any of these rules is damaged: load() moves it aside and starts empty.
class PreferenceStore {
public:
    static constexpr std::string_view kFileName = "prefs.txt";
    static constexpr std::size_t kMaxFileSize = 16u * 1024u * 1024u;

    // The store kept in this file; nothing is read until load(). An empty path gives a store kept
    // in memory only: load() leaves it empty, save() fails with BadName, destruction writes nothing.
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    const std::filesystem::path& file() const { return file_; }

    // Replaces the contents with the file's. A missing file gives an empty store. A damaged file
    // is renamed to "<file>.damaged-YYYYMMDD-HHMMSS" (with "-N" added if that exists), one
    // warning naming both files is logged, the store starts empty and the call succeeds. Only a
    // file that cannot be read at all (permissions, a folder in its place) fails; the store is then
    // empty and the file is left alone.
    StorageStatus load();

    // Writes every entry atomically (a file that already holds them is left as it is); on failure
    // the previous file is intact and the store stays dirty so a later save can try again.
    StorageStatus save();

    // The file's text for the current entries, and its reading: load() and save() without the
    // file. loadText replaces the contents, or fails with BadData (naming the line) and changes
    // nothing; it sets nothing aside.
    std::string toText() const;
    StorageStatus loadText(std::string_view text);

    bool isDirty() const { return dirty_; }
    // Keeps the changes in memory but stops the destructor from saving them (for an owner that has
    // tried to save and reported the failure itself).
    void forgetUnsavedChanges() { dirty_ = false; }

    // Copies the file as it is on disk to "<file>.<tag>-YYYYMMDD-HHMMSS" (with "-N" added if that
    // exists), for a reset that is about to replace it; the copy's path, or NotFound without a file.
    StorageResult<std::filesystem::path> keepCopy(std::string_view tag) const;

    bool hasKey(std::string_view key) const;
    std::optional<PreferenceKind> kindOf(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;

    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // Sets a value given as text of the kind (the command line's "set KEY KIND VALUE"). An int
    // must be a decimal 32-bit integer, a float a decimal or "inf"/"nan"; BadData otherwise, and
    // the store is unchanged.
    StorageStatus setFromText(std::string_view key, PreferenceKind kind, std::string_view text);

    std::optional<PreferenceEntry> entry(std::string_view key) const;
    // Every entry, sorted by key (byte order).
    std::vector<PreferenceEntry> entries() const;

    // Shortest text that reads back as the same float ("0.1", "250", "1e-07", "inf", "nan").
    static std::string formatFloat(float value);

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    void put(std::string_view key, Value value);
    static PreferenceEntry toEntry(const std::string& key, const Value& value);
    // The entries of a store file, or why it is damaged.
    static StorageResult<std::map<std::string, Value, std::less<>>> parse(std::string_view text);
    void setAside(const std::string& reason);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

} // namespace engine
