/*
 * Keeps linked shader program binaries in a file, so a later run can look them up by a hash of
 * their sources. open loads the entries made by the same driver, find, put and forget work on them
 * in memory, and save writes them back. A file that fails a check yields an empty cache that still
 * knows its path and driver, so it can be filled and saved again.
 */
#include "Engine/Render/ProgramCache.h"

#include "Engine/Render/CacheFile.h"
#include "Engine/Render/GL.h"

namespace engine {

namespace {

constexpr std::string_view kMagic = "VKPROGS1";
// Bounds the length read from the file before that many bytes are taken.
constexpr std::size_t kMaxDriverBytes = 4096;

std::string glString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on an error, and a std::string must not be built from null.
    return text ? text : "";
}

} // namespace

// Needs a current GL context. A change in vendor, renderer or version gives another string, which
// makes open refuse the old file.
std::string ProgramCache::currentDriver() {
    return glString(GL_VENDOR) + "\n" + glString(GL_RENDERER) + "\n" + glString(GL_VERSION);
}

ProgramCache ProgramCache::open(std::filesystem::path file, std::string driver, std::string* problem) {
    ProgramCache cache;
    cache.file_ = std::move(file);
    cache.driver_ = std::move(driver);
    // Drops entries already read, so a file is taken whole or not at all.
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
    const std::uint64_t driverBytes = r.get(4);
    if (driverBytes > kMaxDriverBytes) {
        return fail("damaged (driver)");
    }
    const auto madeBy = r.take(driverBytes);
    if (!r.ok) {
        return fail("truncated");
    }
    // A program binary is only meant for the driver that produced it, so a mismatch discards the
    // whole file.
    if (std::string_view(reinterpret_cast<const char*>(madeBy.data()), madeBy.size()) != cache.driver_) {
        return fail("another driver's programs");
    }
    const std::uint64_t count = r.get(4);
    if (count > kMaxEntries) {
        return fail("damaged (entry count)");
    }
    for (std::uint64_t i = 0; i < count && r.ok; ++i) {
        const std::uint64_t key = r.get(8);
        Binary binary;
        binary.format = std::uint32_t(r.get(4));
        const std::uint64_t bytes = r.get(4);
        // Checked before the bytes are taken and copied, so a damaged length cannot ask for a huge
        // block.
        if (bytes == 0 || bytes > kMaxBinaryBytes) {
            return fail("damaged (program " + std::to_string(i) + ")");
        }
        const auto data = r.take(bytes);
        binary.data.assign(data.begin(), data.end());
        cache.entries_[key] = std::move(binary);
    }
    // The entries must use up the body exactly; leftover bytes and a read that ran short both
    // refuse the file.
    if (!r.atEnd()) {
        return fail(r.ok ? "damaged (trailing bytes)" : "truncated");
    }
    return cache;
}

std::uint64_t ProgramCache::key(std::string_view name, std::string_view vertex, std::string_view fragment,
                                std::string_view defines) {
    // Each part's length goes in too, so that text moved from one part to the next is another key.
    std::uint64_t h = 0x6a09e667f3bcc908ull;
    for (std::string_view part : {name, vertex, fragment, defines}) {
        // Each part's hash seeds the next one, so the order of the parts matters too.
        h = cachefile::hash(part, h ^ part.size());
    }
    return h;
}

// Null when the key is absent. The pointer leads into entries_, so do not use it after forget
// removes that key.
const ProgramCache::Binary* ProgramCache::find(std::uint64_t key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void ProgramCache::put(std::uint64_t key, Binary binary) {
    // Empty or oversized binaries are dropped silently, as open would refuse a file holding one. A
    // full cache still accepts a replacement for a key it has.
    if (binary.data.empty() || binary.data.size() > kMaxBinaryBytes ||
        (entries_.size() >= kMaxEntries && !entries_.contains(key))) {
        return;
    }
    entries_[key] = std::move(binary);
    changed_ = true;
}

void ProgramCache::forget(std::uint64_t key) {
    // The erase stands first because || would skip it once changed_ is true.
    changed_ = entries_.erase(key) > 0 || changed_;
}

// Writes the fields in the order and widths open reads them, so the two must change together.
bool ProgramCache::save(std::string* error) {
    using cachefile::put;
    std::vector<std::uint8_t> out;
    put(out, driver_.size(), 4);
    cachefile::putBytes(out,
                        std::span(reinterpret_cast<const std::uint8_t*>(driver_.data()), driver_.size()));
    put(out, entries_.size(), 4);
    for (const auto& [key, binary] : entries_) {
        put(out, key, 8);
        put(out, binary.format, 4);
        put(out, binary.data.size(), 4);
        cachefile::putBytes(out, binary.data);
    }
    if (!cachefile::write(file_, kMagic, out, error)) {
        return false;
    }
    // Reached only after a successful write; a failed one leaves the changes marked as unsaved.
    changed_ = false;
    return true;
}

} // namespace engine
