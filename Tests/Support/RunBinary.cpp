/*
 * Starts the binary in a forked child and gathers its exit code and output. The child points its
 * standard streams at two temporary files and /dev/null, extends the environment, runs the hook
 * and then replaces itself. The parent waits, reads the files and deletes them; unlike a pipe that
 * nobody reads yet, a file does not stall the child when it writes a lot.
 */
#include "Tests/Support/RunBinary.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace velkora::test {

namespace {
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

RunResult runVelkora(const std::vector<std::string>& args, const std::vector<std::string>& env,
                     const std::function<void()>& inChild, const std::vector<std::string>& wrapper) {
    const auto tmp = std::filesystem::temp_directory_path();
    const std::string stamp = std::to_string(::getpid()) + "-" + std::to_string(std::rand());
    const std::string outPath = (tmp / ("velkora-out-" + stamp)).string();
    const std::string errPath = (tmp / ("velkora-err-" + stamp)).string();
    RunResult result;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Opened before inChild runs, so a hook that drops privileges does not affect access to
        // them.
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        const int devnull = ::open("/dev/null", O_RDONLY);
        ::dup2(devnull, 0);
        for (const auto& e : env) {
            ::putenv(const_cast<char*>(e.c_str()));
        }
        std::vector<char*> argv;
        for (const auto& w : wrapper) {
            argv.push_back(const_cast<char*>(w.c_str()));
        }
        argv.push_back(const_cast<char*>(VELKORA_BINARY));
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        if (inChild) {
            inChild();
        }
        // execvp looks the wrapper up in PATH, while the binary is started from its path as given.
        if (wrapper.empty()) {
            ::execv(VELKORA_BINARY, argv.data());
        } else {
            ::execvp(argv[0], argv.data());
        }
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal reports 128 plus the signal's number, as shells do: 11 gives 139.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return result;
}

} // namespace velkora::test
