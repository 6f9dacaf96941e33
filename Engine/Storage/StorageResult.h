#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace engine {

// Why a storage operation failed. Callers that only report the failure use the message; callers
// that react differently (a missing file is not damage) look at the code.
enum class StorageError {
    None,
    NotFound, // the file does not exist
    TooLarge, // the file is bigger than the caller's cap
    Io,       // the operating system refused (permissions, full disk, not a directory ...)
    BadData,  // the bytes are not what the reader expects
    BadName,  // a name or path given by the caller is not acceptable
    Busy,     // another process holds what was asked for (the data folder's lock)
};

// Success, or a failure with a one-line message meant for the log.
class [[nodiscard]] StorageStatus {
public:
    static StorageStatus success() { return StorageStatus(); }
    static StorageStatus failure(StorageError code, std::string message) {
        StorageStatus s;
        s.code_ = code;
        s.message_ = std::move(message);
        return s;
    }

    bool ok() const { return code_ == StorageError::None; }
    explicit operator bool() const { return ok(); }
    StorageError code() const { return code_; }
    const std::string& error() const { return message_; }

private:
    StorageError code_ = StorageError::None;
    std::string message_;
};

// A value, or a failure with a one-line message meant for the log.
template <typename T> class [[nodiscard]] StorageResult {
public:
    StorageResult(T value) : value_(std::move(value)) {}
    StorageResult(StorageStatus failure) : status_(std::move(failure)) { assert(!status_.ok()); }
    static StorageResult failure(StorageError code, std::string message) {
        return StorageResult(StorageStatus::failure(code, std::move(message)));
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    StorageError code() const { return status_.code(); }
    const std::string& error() const { return status_.error(); }
    const StorageStatus& status() const { return status_; }

    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }

private:
    std::optional<T> value_;
    StorageStatus status_;
};

} // namespace engine
