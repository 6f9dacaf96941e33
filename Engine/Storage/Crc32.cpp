/*
 * Computes the CRC a byte at a time from a 256-entry table built at compile time.
 */
#include "Engine/Storage/Crc32.h"

#include <array>

namespace engine {

namespace {

constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = makeTable();

} // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous) {
    // Undoes the final xor of the previous call so chunks chain; the default 0 becomes the initial
    // 0xFFFFFFFF.
    std::uint32_t c = previous ^ 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        c = kTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

} // namespace engine
