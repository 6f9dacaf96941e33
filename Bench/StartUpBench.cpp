// Start-up and CPU share of the real game binary (build/velkora, next to this benchmark), each
// measurement a fresh process as a player starts it, on a data folder that already holds a
// first launch's files (a returning player). Iterations report their median as median_ms.
//
//   BM_StartUpHeadless    `velkora --headless --scene race` through the first race frame, then
//                         quit: process start, content, the race scene, one frame, the quit's
//                         saves. An upper bound of "start to the end of the first race frame".
//   BM_StartUpWindowed    the same in a window (needs a display: tools/xvfb-test), through the
//                         first frame drawn and swapped, then quit.
//   BM_WindowedCpuShare   a windowed race driven by the autopilot for 1 s and for 3 s of real
//                         time; cpu_cores is the difference of the two runs' CPU time over the
//                         difference of their wall time, so the start-up cancels out. Under Xvfb
//                         the swap does not wait for a display refresh, so this shows the frame
//                         limiter: about one core or less when frames are held to 60 a second.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path gameBinary() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("velkora") : self.parent_path() / "velkora";
}

struct RunResult {
    bool ok = false;
    double wallMs = 0.0;
    double cpuMs = 0.0; // user + system of the child
    std::string error;
};

RunResult runGame(const std::vector<std::string>& args) {
    RunResult result;
    const fs::path binary = gameBinary();
    std::vector<std::string> all{binary.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto began = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.error = "cannot start " + binary.string();
        return result;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        result.error = "lost the game process";
        return result;
    }
    result.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    result.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.error =
            "the game exited with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return result;
    }
    result.ok = true;
    return result;
}

// A data folder with a first launch's files in it, removed afterwards.
struct DataFolder {
    fs::path path;
    DataFolder() {
        std::string pattern = (fs::temp_directory_path() / "velkora-startup-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            path = pattern;
        }
    }
    ~DataFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

void measureStartUp(benchmark::State& state, std::vector<std::string> args) {
    DataFolder data;
    args.insert(args.end(), {"--data-dir", data.path.string(), "--scene", "race", "--dt", "0.016666668",
                             "--quit-after", "0.001"});
    if (RunResult first = runGame(args); !first.ok) { // the first launch writes the data files
        state.SkipWithError(first.error.c_str());
        return;
    }
    std::vector<double> wall;
    for (auto _ : state) {
        const RunResult run = runGame(args);
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.wallMs / 1e3);
        wall.push_back(run.wallMs);
    }
    state.counters["median_ms"] = median(wall);
}

void BM_StartUpHeadless(benchmark::State& state) {
    measureStartUp(state, {"--headless"});
}
BENCHMARK(BM_StartUpHeadless)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartUpWindowed(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no display (run under tools/xvfb-test)");
        return;
    }
    measureStartUp(state, {});
}
BENCHMARK(BM_StartUpWindowed)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WindowedCpuShare(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no display (run under tools/xvfb-test)");
        return;
    }
    DataFolder data;
    auto args = [&](const char* seconds) {
        return std::vector<std::string>{"--data-dir", data.path.string(), "--scene", "race", "--autopilot",
                                        "drive",      "--quit-after",     seconds};
    };
    std::vector<double> shares;
    for (auto _ : state) {
        const RunResult shortRun = runGame(args("1"));
        const RunResult longRun = runGame(args("3"));
        if (!shortRun.ok || !longRun.ok) {
            state.SkipWithError((shortRun.ok ? longRun : shortRun).error.c_str());
            return;
        }
        const double wall = longRun.wallMs - shortRun.wallMs;
        const double share = wall > 0.0 ? (longRun.cpuMs - shortRun.cpuMs) / wall : 0.0;
        state.SetIterationTime((longRun.wallMs + shortRun.wallMs) / 1e3);
        shares.push_back(share);
    }
    state.counters["cpu_cores"] = median(shares);
}
BENCHMARK(BM_WindowedCpuShare)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
