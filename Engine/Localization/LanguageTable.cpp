/*
 * Turns JSON text into language tables and the term catalogue, checking size and nesting before
 * the parser sees it. The load functions read a whole file into memory and pass it to the matching
 * parse function. Both parse functions share parseJson and readTerms, so the same limits and term
 * rules hold for tables and catalogue. No state is kept between calls: a fault is logged where it
 * is found and passed up as nullopt, so callers add no message of their own.
 */
#include "Engine/Localization/LanguageTable.h"

#include "Engine/Core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <system_error>

namespace engine {

namespace {

using nlohmann::json;

// `what` completes the logged sentence, so word it as a clause like "it is not a JSON object".
// Returning nullopt is left to the caller.
void fail(std::string_view source, std::string_view what) {
    Log::error("Localization file '" + std::string(source) + "' can't be used: " + std::string(what));
}

// Nesting depth of the JSON text, counted before parsing so that a hostile file can't make the
// parser build a deep tree.
bool withinDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    // Brackets inside strings are text, not nesting: {"a": "[["} has depth 1. The escape flag
    // keeps a \" from ending the string early.
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // The outermost bracket is level 1, so with a limit of 16 the 17th open bracket is
            // refused.
            if (++depth > maxDepth) {
                return false;
            }
        } else if (c == '}' || c == ']') {
            // Surplus closers can push the count below zero and hide later openers, but the parser
            // stops at the first surplus closer, so no deep tree results.
            --depth;
        }
    }
    return true;
}

std::optional<json> parseJson(std::string_view text, std::string_view source) {
    // Repeats the limit of readFile because parseTable and parseCatalogue also take text that
    // never passed through it.
    if (text.size() > LocalizationFiles::kMaxFileSize) {
        fail(source, "it is larger than 1 MiB");
        return std::nullopt;
    }
    if (!withinDepth(text, LocalizationFiles::kMaxDepth)) {
        fail(source, "it is nested deeper than " + std::to_string(LocalizationFiles::kMaxDepth) + " levels");
        return std::nullopt;
    }
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        fail(source, std::string("it is not valid JSON (") + e.what() + ")");
        return std::nullopt;
    }
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        fail(file.string(), "it can't be read (" + ec.message() + ")");
        return std::nullopt;
    }
    if (size > LocalizationFiles::kMaxFileSize) {
        fail(file.string(), "it is larger than 1 MiB");
        return std::nullopt;
    }
    // Binary mode keeps the byte count equal to file_size; newline translation on Windows would
    // shorten the text and fail the check below.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fail(file.string(), "it can't be opened");
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Catches a file that shrank after its size was taken. An empty file passes here with 0 of 0
    // bytes and is refused later as invalid JSON.
    if (in.gcount() != static_cast<std::streamsize>(text.size())) {
        fail(file.string(), "it can't be read to the end");
        return std::nullopt;
    }
    return text;
}

// Reads the "terms" object; values that are not strings are logged and skipped.
std::optional<TermMap> readTerms(const json& root, std::string_view source) {
    const auto it = root.find("terms");
    if (it == root.end() || !it->is_object()) {
        fail(source, "it has no \"terms\" object");
        return std::nullopt;
    }
    TermMap terms;
    for (const auto& [key, value] : it->items()) {
        // LocalizationService::get answers an empty key before any lookup, so such a term could
        // not be shown.
        if (key.empty()) {
            Log::error("Localization file '" + std::string(source) + "': an empty term key is left out");
            continue;
        }
        if (!value.is_string()) {
            Log::error("Localization file '" + std::string(source) + "': term '" + key +
                       "' is left out, its text is not a string");
            continue;
        }
        terms.emplace(key, value.get<std::string>());
    }
    return terms;
}

} // namespace

// For "pt-BR" the first loop stops at 2 letters, then one part of 2 characters follows the dash.
// "e", "engl", "en-" and "en--US" fail. Case is kept, and tables are later matched exactly, so
// "pt-br" and "pt-BR" count as two languages.
bool LocalizationFiles::isValidLanguageCode(std::string_view code) {
    if (code.empty() || code.size() > 16) {
        return false;
    }
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    while (i < code.size() && isLetter(code[i])) {
        ++i;
    }
    if (i < 2 || i > 3) {
        return false;
    }
    while (i < code.size()) {
        if (code[i] != '-') {
            return false;
        }
        const std::size_t partStart = ++i;
        while (i < code.size() && (isLetter(code[i]) || isDigit(code[i]))) {
            ++i;
        }
        if (i == partStart || i - partStart > 8) {
            return false;
        }
    }
    return true;
}

std::optional<LanguageTable> LocalizationFiles::parseTable(std::string_view text, std::string_view source) {
    const std::optional<json> root = parseJson(text, source);
    if (!root) {
        return std::nullopt;
    }
    if (!root->is_object()) {
        fail(source, "it is not a JSON object");
        return std::nullopt;
    }
    const auto code = root->find("code");
    // The type test has to come before get<std::string>(), which throws on other JSON types; the
    // try block in parseJson does not reach this far.
    if (code == root->end() || !code->is_string() || !isValidLanguageCode(code->get<std::string>())) {
        fail(source, "it has no valid \"code\" (a language code such as \"en\")");
        return std::nullopt;
    }
    const auto name = root->find("name");
    if (name == root->end() || !name->is_string() || name->get<std::string>().empty()) {
        fail(source, "it has no \"name\"");
        return std::nullopt;
    }
    std::optional<TermMap> terms = readTerms(*root, source);
    if (!terms) {
        return std::nullopt;
    }
    LanguageTable table;
    table.code = code->get<std::string>();
    table.name = name->get<std::string>();
    table.terms = std::move(*terms);
    // Empty texts stay in the table, so a lookup gives an empty string instead of falling back to
    // the key.
    for (const auto& [key, value] : table.terms) {
        if (value.empty()) {
            Log::warning("Localization file '" + std::string(source) + "': term '" + key +
                         "' has an empty text");
        }
    }
    return table;
}

// A key whose note is not a string is dropped by readTerms, so tables that have that key are then
// reported as going beyond the catalogue.
std::optional<TermCatalogue> LocalizationFiles::parseCatalogue(std::string_view text,
                                                               std::string_view source) {
    const std::optional<json> root = parseJson(text, source);
    if (!root) {
        return std::nullopt;
    }
    if (!root->is_object()) {
        fail(source, "it is not a JSON object");
        return std::nullopt;
    }
    std::optional<TermMap> terms = readTerms(*root, source);
    if (!terms) {
        return std::nullopt;
    }
    return TermCatalogue{std::move(*terms)};
}

std::optional<LanguageTable> LocalizationFiles::loadTable(const std::filesystem::path& file) {
    const std::optional<std::string> text = readFile(file);
    return text ? parseTable(*text, file.string()) : std::nullopt;
}

std::optional<TermCatalogue> LocalizationFiles::loadCatalogue(const std::filesystem::path& file) {
    const std::optional<std::string> text = readFile(file);
    return text ? parseCatalogue(*text, file.string()) : std::nullopt;
}

} // namespace engine
