/*
 * Turns GLSL sources into a linked program, by way of the cache when one is given. build first
 * tries the stored binary; on a miss or a refusal it compiles both stages, links them and hands
 * the new binary to the cache for the next start. The resulting ShaderProgram is the sole owner of
 * its GL name: moving hands the name over and leaves 0 behind, and the destructor deletes what is
 * left, so the context must be current then unless abandon was called.
 */
#include "Engine/Render/ShaderProgram.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/GL.h"
#include "Engine/Render/ProgramCache.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

// Fetches the driver's message for a program or a shader. The queried length counts the
// terminating null and `written` does not: "bad\\n" reports 5 and writes 4, and the loop then
// trims it to "bad".
std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(std::size_t(std::max(length, 1)), '\0');
    GLsizei written = 0;
    program ? glGetProgramInfoLog(object, length, &written, log.data())
            : glGetShaderInfoLog(object, length, &written, log.data());
    log.resize(std::size_t(std::max(written, 0)));
    while (!log.empty() && (log.back() == '\n' || log.back() == '\0')) {
        log.pop_back();
    }
    return log;
}

GLuint compile(std::string_view name, GLenum stage, std::string_view source, std::string_view defines) {
    // Keep the #version line first, as GLSL requires.
    const std::size_t eol = source.find('\n');
    // The #line directive makes the driver number the source's second line as 2 again, however
    // many defines were put in, so its messages match the source text.
    const std::string full = std::string(source.substr(0, eol + 1)) + std::string(defines) + "\n#line 2\n" +
                             std::string(source.substr(eol + 1));
    GLuint shader = glCreateShader(stage);
    const char* text = full.c_str();
    // The null length array tells GL that the string ends at its terminator; GL copies the text,
    // so `full` need not outlive this function.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::error("Shader " + std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " stage does not compile: " + infoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The cached binary of a program when the driver takes it, else 0 (and the binary is dropped).
GLuint loadBinary(ProgramCache& cache, std::uint64_t key) {
#ifdef __EMSCRIPTEN__
    // Counts as a miss, so build goes on to compile.
    return 0;
#else
    const ProgramCache::Binary* binary = cache.find(key);
    if (!binary) {
        return 0;
    }
    const GLuint program = glCreateProgram();
    glProgramBinary(program, binary->format, binary->data.data(), GLsizei(binary->data.size()));
    GLint ok = GL_FALSE;
    // A refused binary shows up as a failed link, just as bad sources would.
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        return program;
    }
    glDeleteProgram(program);
    while (glGetError() != GL_NO_ERROR) {
        // a format the driver no longer knows: not an error of the frame to come
    }
    // Comes after the last use of `binary`, which points to the cache's entry. build then compiles
    // the program and stores a new binary under the same key.
    cache.forget(key);
    return 0;
#endif
}

// Stores the linked program's binary if it can. Failing to is harmless to the caller, who already
// has a working program and merely compiles again next time.
void keepBinary(ProgramCache& cache, std::uint64_t key, GLuint program) {
#ifndef __EMSCRIPTEN__
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // A driver that offers no binary formats reports length 0.
    if (length <= 0 || std::size_t(length) > ProgramCache::kMaxBinaryBytes) {
        return;
    }
    ProgramCache::Binary binary;
    binary.data.resize(std::size_t(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data.data());
    if (written > 0) {
        // The driver may write less than it announced, so the unused tail is cut off before
        // storing.
        binary.data.resize(std::size_t(written));
        binary.format = format;
        cache.put(key, std::move(binary));
    }
#endif
}

} // namespace

std::optional<ShaderProgram> ShaderProgram::build(std::string_view name, std::string_view vertex,
                                                  std::string_view fragment, std::string_view defines,
                                                  ProgramCache* cache) {
    // The key covers the defines too, so variants of one source get separate entries.
    const std::uint64_t key = cache ? ProgramCache::key(name, vertex, fragment, defines) : 0;
    if (cache) {
        if (const GLuint program = loadBinary(*cache, key)) {
            ShaderProgram result;
            result.program_ = program;
            return result;
        }
    }
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertex, defines);
    // The fragment stage is skipped once the vertex stage has failed, so only the first failure is
    // logged.
    const GLuint fs = vs ? compile(name, GL_FRAGMENT_SHADER, fragment, defines) : 0;
    if (!vs || !fs) {
        if (vs) {
            glDeleteShader(vs);
        }
        return std::nullopt;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them for deletion and frees them together
    // with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::error("Shader " + std::string(name) + " does not link: " + infoLog(program, true));
        glDeleteProgram(program);
        return std::nullopt;
    }
    if (cache) {
        keepBinary(*cache, key, program);
    }
    ShaderProgram result;
    result.program_ = program;
    return result;
}

// Leaves 0 in the source, so that its destructor does not delete the program now owned here; build
// relies on this when it returns its local result.
ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept : program_(std::exchange(other.program_, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    // Without this test, assigning an object to itself would delete the program and keep its dead
    // name.
    if (this != &other) {
        if (program_) {
            glDeleteProgram(program_);
        }
        program_ = std::exchange(other.program_, 0);
    }
    return *this;
}

ShaderProgram::~ShaderProgram() {
    if (program_) {
        glDeleteProgram(program_);
    }
}

int ShaderProgram::uniform(const char* name) const {
    return glGetUniformLocation(program_, name);
}

} // namespace engine
