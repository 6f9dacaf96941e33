/*
 * Frames cache bodies on disk and checks them on the way back. write() joins the magic, the body
 * and an 8-byte hash of both; read() tests size, magic and hash in that order and returns the body
 * alone. put(), putBytes() and Reader share one little-endian layout, which also holds the frame's
 * own checksum. Failures come back as a return value plus an optional reason string.
 */
#include "Engine/Render/CacheFile.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace engine::cachefile {

namespace {

constexpr std::size_t kMagicBytes = 8;

} // namespace

// Mixes whole 8-byte words first, then one last word built from the length and the 0 to 7 bytes
// left over. The length keeps inputs that differ only in trailing zeros apart: the bytes 1, 2, 3
// make 0x03010203. Words are taken in the machine's own byte order, so the result depends on it.
std::uint64_t hash(std::span<const std::uint8_t> bytes, std::uint64_t h) {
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

std::uint64_t hash(std::string_view text, std::uint64_t seed) {
    return hash(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), seed);
}

void refuse(const std::filesystem::path& file, std::string_view reason, std::string* problem) {
    if (problem) {
        *problem = file.string() + ": " + std::string(reason);
    }
}

std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& file, std::string_view magic,
                                              std::string* problem) {
    const auto fail = [&](std::string_view reason) -> std::optional<std::vector<std::uint8_t>> {
        refuse(file, reason, problem);
        return std::nullopt;
    };
    std::error_code ec;
    // Any error here, not just a missing file, counts as no file and leaves *problem untouched.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        return std::nullopt; // none yet: nothing wrong
    }
    // At least 16 bytes, so the spans and subtractions below stay in range; the upper bound is
    // tested before anything is allocated.
    if (size < kMagicBytes + 8 || size > kMaxBytes) {
        return fail("not a cache file of a usable size");
    }
    std::vector<std::uint8_t> bytes(size);
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
        return fail("cannot be read");
    }
    if (magic.size() != kMagicBytes || std::memcmp(bytes.data(), magic.data(), kMagicBytes) != 0) {
        return fail("not this kind of cache file");
    }
    Reader check{std::span(bytes).subspan(size - 8)};
    if (check.get(8) != hash(std::span(bytes).first(size - 8))) {
        return fail("damaged (checksum)");
    }
    // The tail goes first: size - 8 counts from the front of the file, magic included.
    bytes.resize(size - 8);
    bytes.erase(bytes.begin(), bytes.begin() + kMagicBytes);
    return bytes;
}

bool write(const std::filesystem::path& file, std::string_view magic, std::span<const std::uint8_t> body,
           std::string* error) {
    const auto fail = [&](const std::string& reason) {
        if (error) {
            *error = file.string() + ": " + reason;
        }
        return false;
    };
    if (magic.size() != kMagicBytes || body.size() + kMagicBytes + 8 > kMaxBytes) {
        return fail("too large to keep");
    }
    std::vector<std::uint8_t> out(magic.begin(), magic.end());
    putBytes(out, body);
    // The hash is worked out before put() appends, so it covers magic and body but not itself.
    put(out, hash(out), 8);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // A name of this process's own, so two games saving at once never write into one file.
    std::filesystem::path temporary = file;
    temporary += ".tmp." + std::to_string(::getpid());
    {
        // The inner scope closes the stream before the rename.
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        if (!stream.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size())) ||
            !stream.flush()) {
            std::filesystem::remove(temporary, ec);
            return fail("cannot be written");
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return fail("cannot be written (" + ec.message() + ")");
    }
    return true;
}

// Lowest byte first: put(out, 0x1234, 2) appends 0x34, then 0x12.
void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(std::uint8_t(value >> (8 * i)));
    }
}

void putBytes(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// get() and take() keep `at` within the span, so the subtraction cannot wrap; a failed read does
// not move it.
std::uint64_t Reader::get(int count) {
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

std::span<const std::uint8_t> Reader::take(std::size_t count) {
    if (!ok || bytes.size() - at < count) {
        ok = false;
        return {};
    }
    const auto part = bytes.subspan(at, count);
    at += count;
    return part;
}

} // namespace engine::cachefile
