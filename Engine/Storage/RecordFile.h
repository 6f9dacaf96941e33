#pragma once

#include "Engine/Storage/Record.h"
#include "Engine/Storage/StorageResult.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// A self-describing binary file holding one Record graph.
//
// Layout (integers little-endian, strings as u32 byte length + bytes, no terminator):
//   magic            4 bytes "VKRF"
//   format version   u16 (kFormatVersion)
//   record           the root record, see below
//   checksum         u32 CRC-32 of every byte before it
// record  = type name (string), field count (u32), fields
// field   = name (string), kind tag (u8, FieldKind), payload
// payload by kind:
//   bool u8 0 or 1 | int32 4 bytes | int64 8 bytes | float, double: IEEE bits, 4 / 8 bytes
//   string, bytes: u32 length + bytes | record: a record
//   lists: u32 count, then that many items (bool items as u8 0 or 1, strings and records as above)
//
// Encoding is deterministic: the same Record always gives the same bytes, and decoding then
// encoding a file gives it back byte for byte. Decoding checks everything before it trusts it, so
// any damaged, truncated or hostile input fails with a message instead of reading out of bounds or
// allocating without limit.
class RecordFile {
public:
    static constexpr std::array<std::uint8_t, 4> kMagic = {'V', 'K', 'R', 'F'};
    static constexpr std::uint16_t kFormatVersion = 1;
    // Records nested deeper than this (the root is depth 1) are refused both ways.
    static constexpr int kMaxDepth = 32;
    // readRecordFile refuses bigger files.
    static constexpr std::size_t kMaxFileSize = 64u * 1024u * 1024u;

    // BadData when the record cannot be written in a form that decode accepts (nesting deeper
    // than kMaxDepth, a string or list longer than a u32 can count).
    static StorageResult<std::vector<std::uint8_t>> encode(const Record& record);

    // The root record, when the bytes are a sound record file of this or an older format version
    // whose root has the expected type name. Any other input fails with BadData.
    static StorageResult<Record> decode(std::span<const std::uint8_t> bytes,
                                        std::string_view expectedTypeName);
};

// Encodes and writes atomically (AtomicFile::writeIfChanged: a file that already holds the record
// is left as it is); on failure the previous file stays as it was.
StorageStatus writeRecordFile(const std::filesystem::path& path, const Record& record);

// Reads and decodes; NotFound for a missing file, BadData for any content that does not decode.
// The message names the file.
StorageResult<Record> readRecordFile(const std::filesystem::path& path, std::string_view expectedTypeName);

} // namespace engine
