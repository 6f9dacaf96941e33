// Start-up and CPU share of the real game binary (build/velkora, next to this benchmark), each
// measurement a fresh process as a player starts it, on a data folder that already holds a
// first launch's files (a returning player). Iterations report their median as median_ms.
//
//   BM_StartUpHeadless    `velkora --headless --scene race` through the first race frame, then
//                         quit: process start, content, the race scene, one frame, the quit's
//                         saves. An upper bound of "start to the end of the first race frame".
//                         cpu_ms is the median CPU time of those runs (all threads): the wall
//                         time beyond it is waiting (for the disk, a thread, a busy machine).
//   BM_StartUpWindowed    the same in a window (needs a display: tools/xvfb-test), through the
//                         first frame drawn and swapped, then quit. first_frame_ms is the median
//                         time from the start to the game's "first frame on screen" log line
//                         (read from its console with --verbose): the start without the quit.
//   BM_WindowedCpuShare   a windowed race driven by the autopilot for 1 s and for 3 s of real
//                         time; cpu_cores is the difference of the two runs' CPU time over the
//                         difference of their wall time, so the start-up cancels out. Under Xvfb
//                         the swap does not wait for a display refresh, so this shows the frame
//                         limiter: about one core or less when frames are held to 60 a second.
//                         ads:1 plays as a new player sees it (the interstitial advert's cover
//                         over the race in that window), ads:0 with `--ads off`: race frames.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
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
    double cpuMs = 0.0;   // user + system of the child
    double markMs = -1.0; // when the child's stderr first showed the mark (-1: never)
    std::string error;
};

// Runs the game to its end. With a mark, its stderr is read as it comes and the time of the first
// line holding the mark is kept.
RunResult runGame(const std::vector<std::string>& args, std::string_view mark = {}) {
    RunResult result;
    const fs::path binary = gameBinary();
    std::vector<std::string> all{binary.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int errPipe[2] = {-1, -1};
    if (!mark.empty() && ::pipe2(errPipe, O_CLOEXEC) != 0) {
        result.error = "no pipe for the game's console";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (mark.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    }
    const auto began = std::chrono::steady_clock::now();
    const auto msSince = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    };
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (!mark.empty()) {
        ::close(errPipe[1]);
    }
    if (spawned != 0) {
        if (!mark.empty()) {
            ::close(errPipe[0]);
        }
        result.error = "cannot start " + binary.string();
        return result;
    }
    if (!mark.empty()) {
        // Until the game closes its end (it exits): the mark may straddle two reads.
        std::string seen;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(errPipe[0], buffer, sizeof(buffer));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            if (result.markMs < 0.0) {
                seen.append(buffer, std::size_t(n));
                if (seen.find(mark) != std::string::npos) {
                    result.markMs = msSince();
                }
            }
        }
        ::close(errPipe[0]);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        result.error = "lost the game process";
        return result;
    }
    result.wallMs = msSince();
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

// The game's log line once its first frame is on screen (shown on the console with --verbose).
constexpr std::string_view kFirstFrameLine = "first frame on screen";

void measureStartUp(benchmark::State& state, std::vector<std::string> args, bool windowed) {
    DataFolder data;
    args.insert(args.end(), {"--data-dir", data.path.string(), "--scene", "race", "--dt", "0.016666668",
                             "--quit-after", "0.001"});
    if (RunResult first = runGame(args); !first.ok) { // the first launch writes the data files
        state.SkipWithError(first.error.c_str());
        return;
    }
    if (windowed) {
        args.push_back("--verbose");
    }
    std::vector<double> wall, cpu, firstFrame;
    for (auto _ : state) {
        const RunResult run = runGame(args, windowed ? kFirstFrameLine : std::string_view());
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        if (windowed && run.markMs < 0.0) {
            state.SkipWithError("the game never said its first frame was on screen");
            return;
        }
        state.SetIterationTime(run.wallMs / 1e3);
        wall.push_back(run.wallMs);
        cpu.push_back(run.cpuMs);
        firstFrame.push_back(run.markMs);
    }
    state.counters["median_ms"] = median(wall);
    state.counters["cpu_ms"] = median(cpu);
    if (windowed) {
        state.counters["first_frame_ms"] = median(firstFrame);
    }
}

void BM_StartUpHeadless(benchmark::State& state) {
    measureStartUp(state, {"--headless"}, false);
}
BENCHMARK(BM_StartUpHeadless)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartUpWindowed(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no display (run under tools/xvfb-test)");
        return;
    }
    measureStartUp(state, {}, true);
}
BENCHMARK(BM_StartUpWindowed)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WindowedCpuShare(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no display (run under tools/xvfb-test)");
        return;
    }
    DataFolder data;
    const bool ads = state.range(0) != 0;
    auto args = [&](const char* seconds) {
        std::vector<std::string> a{"--data-dir", data.path.string(), "--scene", "race", "--autopilot",
                                   "drive",      "--quit-after",     seconds};
        if (!ads) {
            a.insert(a.end(), {"--ads", "off"});
        }
        return a;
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
BENCHMARK(BM_WindowedCpuShare)
    ->ArgName("ads")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
