/*
 * Keeps baked glyph fields in a map and moves them to and from one binary file. open() fills the
 * map from a file that passes its checks, find() and add() serve the font during the run, and
 * save() writes the whole map back. The record layout is spelled out in both open() and save(),
 * which must agree field by field.
 */
#include "Engine/Render/GlyphCache.h"

#include "Engine/Compat/BitCast.h"
#include "Engine/Render/CacheFile.h"

#include <cstdio>
#include <cstring>

namespace engine {

namespace {

constexpr std::string_view kMagic = "VKGLYPH2";

// Sixteen digits and the terminator; zero padding gives each name the same length.
std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

// Each hash is fed into the next, so the result depends on both faces and the settings. The size
// enters as its bit pattern: 36.0f is 0x42100000.
std::uint64_t GlyphCache::key(std::span<const std::uint8_t> regular, std::span<const std::uint8_t> bold,
                              float bakeSize, int padding) {
    std::uint8_t settings[8];
    const std::uint32_t size = bitCast<std::uint32_t>(bakeSize), pad = std::uint32_t(padding);
    std::memcpy(settings, &size, 4);
    std::memcpy(settings + 4, &pad, 4);
    return cachefile::hash(settings, cachefile::hash(bold, cachefile::hash(regular)));
}

std::filesystem::path GlyphCache::fileIn(const std::filesystem::path& folder, std::uint64_t key) {
    return folder / ("glyphs-" + hex(key) + ".bin");
}

GlyphCache GlyphCache::open(std::filesystem::path file, std::uint64_t key, std::string* problem) {
    GlyphCache cache;
    cache.file_ = std::move(file);
    cache.key_ = key;
    // Drops the glyphs read so far, so a file is taken whole or not at all; the path and key
    // remain for a later save().
    const auto fail = [&](std::string_view reason) {
        cache.entries_.clear();
        cachefile::refuse(cache.file_, reason, problem);
        return std::move(cache);
    };
    const auto body = cachefile::read(cache.file_, kMagic, problem);
    if (!body) {
        return cache;
    }
    cachefile::Reader r{*body};
    if (r.get(8) != key) {
        return fail("another font's glyphs");
    }
    const std::uint64_t count = r.get(4);
    if (count > kMaxEntries) {
        return fail("damaged (entry count)");
    }
    for (std::uint64_t i = 0; i < count && r.ok; ++i) {
        const int face = int(r.get(1));
        const auto codepoint = char32_t(r.get(4));
        Entry e;
        e.index = std::int32_t(std::uint32_t(r.get(4)));
        e.advance = bitCast<float>(std::uint32_t(r.get(4)));
        e.width = int(r.get(2));
        e.height = int(r.get(2));
        e.xoff = r.getSigned16();
        e.yoff = r.getSigned16();
        // Sizes are checked before they decide how many bytes to take; both may be zero (no
        // outline), but not just one.
        if (!r.ok || face > 1 || e.width > kMaxExtent || e.height > kMaxExtent ||
            (e.width == 0) != (e.height == 0)) {
            return fail("damaged (glyph " + std::to_string(i) + ")");
        }
        const auto pixels = r.take(std::size_t(e.width) * std::size_t(e.height));
        e.sdf.assign(pixels.begin(), pixels.end());
        // Bypasses add() so that changed_ stays false and merely reading a file doesn't cause a
        // rewrite.
        cache.entries_[slot(face, codepoint)] = std::move(e);
    }
    if (!r.atEnd()) {
        return fail(r.ok ? "damaged (trailing bytes)" : "truncated");
    }
    return cache;
}

const GlyphCache::Entry* GlyphCache::find(int face, char32_t codepoint) const {
    const auto it = entries_.find(slot(face, codepoint));
    return it == entries_.end() ? nullptr : &it->second;
}

// Entries beyond the limits are dropped silently, because open() would refuse the whole file over
// them.
void GlyphCache::add(int face, char32_t codepoint, Entry entry) {
    if (entries_.size() >= kMaxEntries || entry.width > kMaxExtent || entry.height > kMaxExtent) {
        return;
    }
    entries_[slot(face, codepoint)] = std::move(entry);
    changed_ = true;
}

bool GlyphCache::save(std::string* error) {
    using cachefile::put;
    std::vector<std::uint8_t> out;
    put(out, key_, 8);
    put(out, entries_.size(), 4);
    for (const auto& [at, e] : entries_) {
        // The slot splits back into its parts: 0x100000041 is face 1, character 0x41.
        put(out, at >> 32, 1);
        put(out, at & 0xffffffffu, 4);
        put(out, std::uint32_t(e.index), 4);
        put(out, bitCast<std::uint32_t>(e.advance), 4);
        put(out, std::uint32_t(e.width), 2);
        put(out, std::uint32_t(e.height), 2);
        // An offset of -5 is stored as 65531 and read back with its sign.
        put(out, std::uint16_t(std::int16_t(e.xoff)), 2);
        put(out, std::uint16_t(std::int16_t(e.yoff)), 2);
        cachefile::putBytes(out, e.sdf);
    }
    if (!cachefile::write(file_, kMagic, out, error)) {
        return false;
    }
    // Cleared only after a successful write, so a failed one leaves the entries due for another
    // try.
    changed_ = false;
    return true;
}

} // namespace engine
