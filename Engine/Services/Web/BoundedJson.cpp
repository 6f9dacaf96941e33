/*
 * Checks a text's size, then its nesting, and parses it last, so an oversized or very deep text
 * never reaches the parser. Each refusal leaves the value empty and fills the reason.
 */
#include "Engine/Services/Web/BoundedJson.h"

namespace engine {

namespace {

// The deepest nesting of arrays and objects, counted outside strings; stops past `limit`.
int nestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside a string are text: ["[["] has depth 1. A backslash shields the next
        // character, so \" does not end the string.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) {
                return deepest;
            }
        } else if (c == ']' || c == '}') {
            // Stray closers may take the depth below zero; the parser rejects such text itself.
            --depth;
        }
    }
    return deepest;
}

} // namespace

JsonParse parseBoundedJson(std::string_view text, std::size_t maxBytes, int maxDepth) {
    JsonParse r;
    if (text.size() > maxBytes) {
        r.reason = "larger than " + std::to_string(maxBytes) + " bytes";
        return r;
    }
    if (nestingDepth(text, maxDepth) > maxDepth) {
        r.reason = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return r;
    }
    try {
        r.value = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        std::string what = e.what();
        if (const std::size_t end = what.find("] ");
            what.starts_with("[json.exception.") && end != std::string::npos) {
            what.erase(0, end + 2);
        }
        r.reason = what;
    }
    return r;
}

} // namespace engine
