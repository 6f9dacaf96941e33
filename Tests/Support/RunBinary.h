#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velkora::test {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the velkora binary with the arguments (no shell involved) and collects its output.
// `inChild` runs in the child just before the binary starts (to drop privileges, say); the
// exit code is 127 when the binary can't be started. `wrapper`, when given, is a program (and its
// arguments) that runs the binary, e.g. {"unshare", "-rn"}.
RunResult runVelkora(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                     const std::function<void()>& inChild = {}, const std::vector<std::string>& wrapper = {});

} // namespace velkora::test
