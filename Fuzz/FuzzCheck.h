#pragma once

#include "Engine/Core/Log.h"

#include <cstdio>
#include <cstdlib>

// A property every input must keep; a broken one is a finding (libFuzzer keeps the input).
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);            \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

// The targets parse hostile input on purpose: the log lines of what they refuse are noise.
inline void quietLog() {
    static const bool once = [] {
        engine::Log::setSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)once;
}
