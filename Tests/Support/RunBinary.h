#pragma once

#include <string>
#include <vector>

namespace velkora::test {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the velkora binary with the arguments (no shell involved) and collects its output.
RunResult runVelkora(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

} // namespace velkora::test
