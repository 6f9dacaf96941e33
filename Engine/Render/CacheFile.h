#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::cachefile {

// The frame of the renderer's cache files (baked glyphs, program binaries): an 8-byte magic, the
// body, and a checksum of both, written through a temporary file renamed over the old one so a
// reader never sees half a file. What a cache holds can always be made again, so nothing is
// synced to the disk and a file that is not whole is simply not used.

constexpr std::size_t kMaxBytes = 64u << 20;

// A fast 64-bit hash (word-wise mixing: a font file is over a megabyte).
std::uint64_t hash(std::span<const std::uint8_t> bytes, std::uint64_t seed = 0x9e3779b97f4a7c15ull);
std::uint64_t hash(std::string_view text, std::uint64_t seed = 0x9e3779b97f4a7c15ull);

// The body of `file` when it is whole and carries `magic` (8 characters); nullopt otherwise, with
// *problem saying why when the file exists but can't be used (empty when there is no file).
std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& file, std::string_view magic,
                                              std::string* problem);
// Why `file` is not used, as *problem says it ("<file>: <reason>"); nothing without a problem.
void refuse(const std::filesystem::path& file, std::string_view reason, std::string* problem);
// Writes `body` framed by `magic`, creating the folder. False with a reason.
bool write(const std::filesystem::path& file, std::string_view magic, std::span<const std::uint8_t> body,
           std::string* error);

// Little-endian fields of a cache body.
void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes);
void putBytes(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes);

// Reads them back; a read past the end fails the reader (and every later read gives zeros).
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    bool ok = true;

    std::uint64_t get(int count);
    std::int32_t getSigned16() { return std::int16_t(std::uint16_t(get(2))); }
    // `count` bytes, or an empty span (and a failed reader) when fewer are left.
    std::span<const std::uint8_t> take(std::size_t count);
    bool atEnd() const { return ok && at == bytes.size(); }
};

} // namespace engine::cachefile
