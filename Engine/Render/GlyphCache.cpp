#include "Engine/Render/GlyphCache.h"

#include "Engine/Compat/BitCast.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

namespace engine {

namespace {

constexpr char kMagic[8] = {'V', 'K', 'G', 'L', 'Y', 'P', 'H', '1'};
constexpr std::size_t kFileHeaderBytes = sizeof(kMagic) + 8 + 4;

// Word-wise mixing (a font is over a megabyte; this runs at memory speed, FNV would not).
std::uint64_t mixBytes(std::uint64_t h, std::span<const std::uint8_t> bytes) {
    constexpr std::uint64_t k1 = 0x87c37b91114253d5ull, k2 = 0x4cf5ad432745937full;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        h ^= std::rotl(w * k1, 31) * k2;
        h = std::rotl(h, 27) * 5 + 0x52dce729;
    }
    std::uint64_t tail = bytes.size();
    for (; i < bytes.size(); ++i) {
        tail = (tail << 8) | bytes[i];
    }
    h ^= std::rotl(tail * k1, 31) * k2;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

std::uint64_t checksum(std::span<const std::uint8_t> bytes) {
    return mixBytes(0x2545f4914f6cdd1dull, bytes);
}

void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(std::uint8_t(value >> (8 * i)));
    }
}

// Reads little-endian fields from the file's bytes; any read past the end fails the reader.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    bool ok = true;

    std::uint64_t get(int count) {
        if (!ok || bytes.size() - at < std::size_t(count)) {
            ok = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) {
            value |= std::uint64_t(bytes[at + std::size_t(i)]) << (8 * i);
        }
        at += std::size_t(count);
        return value;
    }
    std::int32_t getSigned16() { return std::int16_t(std::uint16_t(get(2))); }
};

std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

std::uint64_t GlyphCache::key(std::span<const std::uint8_t> regular, std::span<const std::uint8_t> bold,
                              float bakeSize, int padding) {
    std::uint64_t h = mixBytes(0x9e3779b97f4a7c15ull, regular);
    h = mixBytes(h, bold);
    std::uint8_t settings[8];
    const std::uint32_t size = bitCast<std::uint32_t>(bakeSize), pad = std::uint32_t(padding);
    std::memcpy(settings, &size, 4);
    std::memcpy(settings + 4, &pad, 4);
    return mixBytes(h, settings);
}

std::filesystem::path GlyphCache::fileIn(const std::filesystem::path& folder, std::uint64_t key) {
    return folder / ("glyphs-" + hex(key) + ".bin");
}

GlyphCache GlyphCache::open(std::filesystem::path file, std::uint64_t key, std::string* problem) {
    GlyphCache cache;
    cache.file_ = std::move(file);
    cache.key_ = key;
    const auto fail = [&](const std::string& reason) {
        cache.entries_.clear();
        if (problem) {
            *problem = cache.file_.string() + ": " + reason;
        }
        return std::move(cache);
    };
    std::error_code ec;
    const auto size = std::filesystem::file_size(cache.file_, ec);
    if (ec) {
        return cache; // none yet: nothing wrong
    }
    if (size < kFileHeaderBytes + 8 || size > kMaxFileBytes) {
        return fail("not a glyph cache of a usable size");
    }
    std::vector<std::uint8_t> bytes(size);
    std::ifstream in(cache.file_, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
        return fail("cannot be read");
    }
    if (std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        return fail("not a glyph cache");
    }
    const std::span<const std::uint8_t> body(bytes.data(), bytes.size() - 8);
    Reader check{std::span(bytes).subspan(body.size())};
    if (check.get(8) != checksum(body)) {
        return fail("damaged (checksum)");
    }
    Reader r{body, sizeof(kMagic)};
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
        if (!r.ok || face > 1 || e.width > kMaxExtent || e.height > kMaxExtent ||
            (e.width == 0) != (e.height == 0)) {
            return fail("damaged (glyph " + std::to_string(i) + ")");
        }
        const std::size_t pixels = std::size_t(e.width) * std::size_t(e.height);
        if (body.size() - r.at < pixels) {
            return fail("truncated");
        }
        e.sdf.assign(body.begin() + std::ptrdiff_t(r.at), body.begin() + std::ptrdiff_t(r.at + pixels));
        r.at += pixels;
        cache.entries_[slot(face, codepoint)] = std::move(e);
    }
    if (!r.ok || r.at != body.size()) {
        return fail(r.ok ? "damaged (trailing bytes)" : "truncated");
    }
    return cache;
}

const GlyphCache::Entry* GlyphCache::find(int face, char32_t codepoint) const {
    const auto it = entries_.find(slot(face, codepoint));
    return it == entries_.end() ? nullptr : &it->second;
}

void GlyphCache::add(int face, char32_t codepoint, Entry entry) {
    if (entries_.size() >= kMaxEntries || entry.width > kMaxExtent || entry.height > kMaxExtent) {
        return;
    }
    entries_[slot(face, codepoint)] = std::move(entry);
    changed_ = true;
}

bool GlyphCache::save(std::string* error) {
    const auto fail = [&](const std::string& reason) {
        if (error) {
            *error = file_.string() + ": " + reason;
        }
        return false;
    };
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    put(out, key_, 8);
    put(out, entries_.size(), 4);
    for (const auto& [at, e] : entries_) {
        put(out, at >> 32, 1);
        put(out, at & 0xffffffffu, 4);
        put(out, std::uint32_t(e.index), 4);
        put(out, bitCast<std::uint32_t>(e.advance), 4);
        put(out, std::uint32_t(e.width), 2);
        put(out, std::uint32_t(e.height), 2);
        put(out, std::uint16_t(std::int16_t(e.xoff)), 2);
        put(out, std::uint16_t(std::int16_t(e.yoff)), 2);
        out.insert(out.end(), e.sdf.begin(), e.sdf.end());
    }
    put(out, checksum(out), 8);
    if (out.size() > kMaxFileBytes) {
        return fail("too large to keep");
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // A name of this process's own, so two games saving at once never write into one file.
    std::filesystem::path temporary = file_;
    temporary += ".tmp." + std::to_string(::getpid());
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size())) ||
            !file.flush()) {
            std::filesystem::remove(temporary, ec);
            return fail("cannot be written");
        }
    }
    std::filesystem::rename(temporary, file_, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return fail("cannot be written (" + ec.message() + ")");
    }
    changed_ = false;
    return true;
}

} // namespace engine
