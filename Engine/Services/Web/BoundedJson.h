#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A JSON value, or why the text is none: a one-line reason for the log.
struct JsonParse {
    std::optional<nlohmann::json> value;
    std::string reason;

    explicit operator bool() const { return value.has_value(); }
};

// Parses text from outside (a download) under a size and a nesting cap, checked before parsing.
JsonParse parseBoundedJson(std::string_view text, std::size_t maxBytes = 64 * 1024, int maxDepth = 32);

} // namespace engine
