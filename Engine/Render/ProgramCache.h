#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Linked GL programs as the driver's own binaries, kept in one file in the cache folder, so that a
// start loads its programs instead of compiling them: Mesa sets its GLSL compiler up on the first
// compile of a process (about 10 ms), while a binary loads in a fraction of a millisecond. The file
// belongs to one driver (its vendor, renderer and version strings); each binary is keyed by its
// program's sources. A file of another driver, a damaged one, or a binary the driver refuses (as
// Mesa does after an update that its strings do not show) means compiling again, and the file is
// written anew. Not in the browser, whose WebGL has no program binaries.
class ProgramCache {
public:
    struct Binary {
        std::uint32_t format = 0;
        std::vector<std::uint8_t> data;
    };

    static constexpr std::size_t kMaxEntries = 256;
    static constexpr std::size_t kMaxBinaryBytes = 4u << 20;

    // The current context's driver as the cache tells drivers apart.
    static std::string currentDriver();
    static std::filesystem::path fileIn(const std::filesystem::path& folder) {
        return folder / "programs.bin";
    }
    // Reads `file` when it holds binaries of `driver`; otherwise an empty cache, and *problem says
    // why when the file exists but can't be used.
    static ProgramCache open(std::filesystem::path file, std::string driver, std::string* problem = nullptr);

    // A program's key: its name, sources and the defines put before them.
    static std::uint64_t key(std::string_view name, std::string_view vertex, std::string_view fragment,
                             std::string_view defines);

    const Binary* find(std::uint64_t key) const;
    void put(std::uint64_t key, Binary binary);
    // A binary the driver refused to load.
    void forget(std::uint64_t key);
    std::size_t size() const { return entries_.size(); }
    bool changed() const { return changed_; }
    const std::filesystem::path& file() const { return file_; }

    // Writes every entry (see CacheFile). False with a reason.
    bool save(std::string* error = nullptr);

private:
    std::filesystem::path file_;
    std::string driver_;
    std::unordered_map<std::uint64_t, Binary> entries_;
    bool changed_ = false;
};

} // namespace engine
