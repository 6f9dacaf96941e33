/*
 * Gives a test its own temporary folder and, through ScopedServices, engine services opened on it.
 */
#include "Tests/Support/TempDir.h"

#include "Engine/Services/Services.h"

#include <atomic>
#include <stdexcept>
#include <unistd.h>

namespace velkora::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("velkora-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // False means the name already exists, so the loop tries the next counter value.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be made");
}

TempDir::~TempDir() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ScopedServices::ScopedServices() {
    if (auto error = engine::Services::open(dir_.path()); !error.empty()) {
        throw std::runtime_error(error);
    }
}

// The body runs before dir_ is destroyed, so the services close before their folder is removed.
ScopedServices::~ScopedServices() { engine::Services::close(); }

void ScopedServices::relaunch() {
    engine::Services::close();
    (void)engine::Services::open(dir_.path());
}

} // namespace velkora::test
