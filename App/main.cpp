/*
 * Parses the command line into one command and hands it to the runner for its kind, whose result
 * becomes the exit status.
 */
#include "App/CarsCommand.h"
#include "App/CommandLine.h"
#include "App/GameRunner.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace velkora::app;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedCommand parsed = parseCommandLine(args);
    if (std::holds_alternative<HelpRequest>(parsed)) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        std::fprintf(stderr, "velkora: %s\n%s", error->message.c_str(), usageText());
        return 2;
    }
    if (const auto* prefs = std::get_if<PrefsCommand>(&parsed)) {
        return runPrefs(*prefs);
    }
    if (const auto* cars = std::get_if<CarsCommand>(&parsed)) {
        return runCars(*cars);
    }
    // Throws if any other kind is left, so a new command needs its own branch above this line.
    return runGame(std::get<RunOptions>(parsed));
}
