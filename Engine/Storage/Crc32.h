#pragma once

#include <cstdint>
#include <span>

namespace engine {

// CRC-32 as used by zip and PNG (reflected polynomial 0xEDB88320, initial value and final xor
// 0xFFFFFFFF). Pass the previous result to continue over more bytes.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous = 0);

} // namespace engine
