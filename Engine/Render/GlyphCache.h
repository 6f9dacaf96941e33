#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// The glyph distance fields a font baked in earlier runs, kept in one file per font so that a
// start draws its texts without baking them again (a glyph costs about a millisecond to bake,
// a screen shows dozens). The key covers the faces' bytes and the bake settings, so another
// font, another version of it or other settings never read a stale field. A file that is
// missing, damaged, truncated or another key's is ignored (the reason goes to the caller) and
// written anew from what this run bakes. Not for the web build, which has no cache folder.
class GlyphCache {
public:
    struct Entry {
        int index = 0; // glyph index in its face
        float advance = 0.0f;
        int width = 0, height = 0, xoff = 0, yoff = 0;
        std::vector<std::uint8_t> sdf; // width * height, rows top to bottom; empty without an outline
    };

    static constexpr int kMaxExtent = 1024;
    static constexpr std::size_t kMaxEntries = 1u << 16;

    // The key of a font's cache: its faces' bytes (bold may be empty) and its bake settings.
    static std::uint64_t key(std::span<const std::uint8_t> regular, std::span<const std::uint8_t> bold,
                             float bakeSize, int padding);
    // The cache file of that key inside `folder`.
    static std::filesystem::path fileIn(const std::filesystem::path& folder, std::uint64_t key);

    // Reads `file` when it holds this key's glyphs; otherwise an empty cache, and *problem says
    // why when the file exists but can't be used.
    static GlyphCache open(std::filesystem::path file, std::uint64_t key, std::string* problem = nullptr);

    const Entry* find(int face, char32_t codepoint) const;
    // A glyph baked this run; save() then writes the file again.
    void add(int face, char32_t codepoint, Entry entry);
    std::size_t size() const { return entries_.size(); }
    bool changed() const { return changed_; }
    const std::filesystem::path& file() const { return file_; }

    // Writes every entry, those read and those added (see CacheFile). False with a reason.
    bool save(std::string* error = nullptr);

private:
    static std::uint64_t slot(int face, char32_t codepoint) {
        return (std::uint64_t(face) << 32) | std::uint32_t(codepoint);
    }

    std::filesystem::path file_;
    std::uint64_t key_ = 0;
    std::unordered_map<std::uint64_t, Entry> entries_;
    bool changed_ = false;
};

} // namespace engine
