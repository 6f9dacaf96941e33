#pragma once

#include "Engine/Storage/Record.h"
#include "Engine/Storage/RecordFile.h"
#include "Engine/Storage/StorageResult.h"

#include <concepts>
#include <filesystem>
#include <system_error>

namespace velkora {

// A type the serializer can store: it names its record type and converts to and from a record.
template <class T>
concept SerializableRecord = requires(const T& value, const engine::Record& record) {
    { T::kRecordTypeName } -> std::convertible_to<const char*>;
    { value.toRecord() } -> std::same_as<engine::Record>;
    { T::fromRecord(record) } -> std::same_as<engine::StorageResult<T>>;
};

// Writes and reads one record object as a self-describing record file (magic, format version,
// type name, named typed fields, checksum). Failures come back to the caller as results; nothing
// throws.
class DataSerializer {
public:
    // Replaces the file atomically: on failure the previous file is intact.
    //
    // A record file holds exactly one record, so appending a second one to an existing file can't
    // give a file anybody can read. With `append` the object is written only when no file exists
    // yet; an existing file is left untouched and the call fails with BadName.
    template <SerializableRecord T>
    static engine::StorageStatus WriteToBinaryFile(const std::filesystem::path& filePath,
                                                   const T& objectToWrite, bool append = false) {
        std::error_code ec;
        if (append && std::filesystem::exists(filePath, ec)) {
            return engine::StorageStatus::failure(
                engine::StorageError::BadName,
                "'" + filePath.string() + "' already holds a record; a record file can't be appended to");
        }
        return engine::writeRecordFile(filePath, objectToWrite.toRecord());
    }

    // NotFound for a missing file; BadData for anything that is not a sound record of type T
    // (another record type, damage, truncation, a newer format, fields missing or out of range).
    template <SerializableRecord T>
    static engine::StorageResult<T> ReadFromBinaryFile(const std::filesystem::path& filePath) {
        auto record = engine::readRecordFile(filePath, T::kRecordTypeName);
        if (!record) {
            return record.status();
        }
        auto object = T::fromRecord(*record);
        if (!object) {
            return engine::StorageResult<T>::failure(object.code(),
                                                     "'" + filePath.string() + "': " + object.error());
        }
        return object;
    }
};

} // namespace velkora
