// The record file reader and the car save file built on it: any bytes decode or are refused
// without reading out of bounds; a file that decodes encodes back to the very same bytes, and the
// game's reading of its fields (CarsDataObject) takes or refuses it cleanly.
#include "Engine/Storage/Crc32.h"
#include "Engine/Storage/RecordFile.h"
#include "FuzzCheck.h"
#include "Source/DataControl/CarsDataObject.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

void check(std::span<const std::uint8_t> bytes) {
    auto record = engine::RecordFile::decode(bytes, velkora::CarsDataObject::kRecordTypeName);
    if (!record) {
        return;
    }
    auto encoded = engine::RecordFile::encode(*record);
    FUZZ_CHECK(encoded.ok());
    FUZZ_CHECK(encoded->size() == bytes.size() &&
               std::equal(encoded->begin(), encoded->end(), bytes.begin()));

    auto cars = velkora::CarsDataObject::fromRecord(*record);
    if (cars) {
        // What the game accepted it can write again, and read back as the same object.
        auto again = velkora::CarsDataObject::fromRecord(cars->toRecord());
        FUZZ_CHECK(again.ok());
        FUZZ_CHECK(again->toRecord() == cars->toRecord());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    check({data, size});
    // Past the checksum too: the same bytes with their checksum made right, so mutations reach the
    // decoding of the record itself rather than stopping at the mismatch.
    if (size >= 4) {
        std::vector<std::uint8_t> fixed(data, data + size);
        const std::uint32_t crc = engine::crc32(std::span<const std::uint8_t>(fixed).first(size - 4));
        for (int i = 0; i < 4; ++i) {
            fixed[size - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
        }
        check(fixed);
    }
    return 0;
}
