/*
 * Names the running build and condenses the JSON data files into eight hex digits; startGame
 * passes both to loadRecording when it opens a replay.
 */
#include "App/BuildInfo.h"

#include "Engine/Services/Services.h"
#include "Engine/Storage/Crc32.h"
#include "Source/UI/Behaviours/SmallBehaviours.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace velkora::app {

std::string buildVersion() {
    return std::string(VersionDisplay::kApplicationVersion) + " build " + buildId();
}

std::string gameDataFingerprint() {
    namespace fs = std::filesystem;
    const fs::path folder = engine::Services::contentFolder() / "Data";
    std::vector<fs::path> files;
    std::error_code ec;
    // With `ec` a folder that can't be opened gives an empty loop, not an exception, and the
    // result is "00000000".
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // The directory order is unspecified and each checksum continues from the last, so unsorted
    // files could change the result.
    std::sort(files.begin(), files.end());
    std::uint32_t crc = 0;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        // The name goes in before the bytes, so a renamed file also changes the fingerprint.
        crc = engine::crc32({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()}, crc);
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        crc = engine::crc32({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, crc);
    }
    char text[9];
    std::snprintf(text, sizeof text, "%08x", crc);
    return text;
}

} // namespace velkora::app
