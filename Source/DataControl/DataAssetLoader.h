#pragma once

#include "Engine/Storage/StorageResult.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace velkora {

class CarsResourcesContainer;
class GameDataContainer;
class SettingsDataContainer;
class AudioDataContainer;
class UiDataContainer;
class TrafficResourcesContainer;

// Reads the authored data assets (JSON) into the data containers.
//
// Every apply function checks the whole document before it changes anything: on any problem the
// container is left exactly as it was and the result names the first problem with its place in
// the document ("cars[3].price: expected an integer in 0..4294967295, got -5"). Unknown fields
// are problems too, so a misspelt field never falls back to a default unnoticed. Absent fields
// keep the container's values, except in catalogue entries, where every field is required.
class DataAssetLoader {
public:
    static constexpr std::size_t kMaxAssetBytes = 1u << 20; // 1 MiB
    static constexpr int kMaxDepth = 16;

    // The document in the file, or why there is none (missing, too large, not JSON, too deep).
    static engine::StorageResult<nlohmann::json> readJsonFile(const std::filesystem::path& file);
    // The same for text already read (BadData for anything but a JSON document within the caps).
    static engine::StorageResult<nlohmann::json> parseJson(std::string_view text);

    // Each returns an empty string on success, else the problem.
    static std::string applyCarsCatalogue(const nlohmann::json& document, CarsResourcesContainer& container);
    static std::string applyGameData(const nlohmann::json& document, GameDataContainer& container);
    static std::string applySettings(const nlohmann::json& document, SettingsDataContainer& container);
    static std::string applyAudio(const nlohmann::json& document, AudioDataContainer& container);
    static std::string applyUi(const nlohmann::json& document, UiDataContainer& container);
    static std::string applyTraffic(const nlohmann::json& document, TrafficResourcesContainer& container);

    // Read the file and apply it. On failure each logs one error line naming the file, the problem
    // and `fallbackNote` (what the game does instead), and returns false.
    static bool loadFile(const std::filesystem::path& file, CarsResourcesContainer& container,
                         std::string_view fallbackNote);
    static bool loadFile(const std::filesystem::path& file, GameDataContainer& container,
                         std::string_view fallbackNote);
    static bool loadFile(const std::filesystem::path& file, SettingsDataContainer& container,
                         std::string_view fallbackNote);
    static bool loadFile(const std::filesystem::path& file, AudioDataContainer& container,
                         std::string_view fallbackNote);
    static bool loadFile(const std::filesystem::path& file, UiDataContainer& container,
                         std::string_view fallbackNote);
    static bool loadFile(const std::filesystem::path& file, TrafficResourcesContainer& container,
                         std::string_view fallbackNote);
};

} // namespace velkora
