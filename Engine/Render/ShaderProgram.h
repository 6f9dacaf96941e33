#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ProgramCache;

// A linked GLSL ES 3.00 program. Compile and link failures are logged with the driver's message.
class ShaderProgram {
public:
    // `defines` lines are inserted after the #version line of both stages. With a cache, the
    // program is loaded from its binary there when the driver takes it, else compiled and its
    // binary added.
    static std::optional<ShaderProgram> build(std::string_view name, std::string_view vertex,
                                              std::string_view fragment, std::string_view defines = {},
                                              ProgramCache* cache = nullptr);
    ShaderProgram() = default;
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    std::uint32_t id() const { return program_; }
    // -1 when the uniform does not exist (or was optimised away).
    int uniform(const char* name) const;
    // Forget the program without deleting it (its context is gone).
    void abandon() { program_ = 0; }

private:
    std::uint32_t program_ = 0;
};

} // namespace engine
