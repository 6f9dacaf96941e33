/*
 * Checks which folder cacheFolder() picks from XDG_CACHE_HOME and HOME, running a table of cases,
 * each under its own pair of scoped variables that return to their former state when the case
 * ends.
 */
#include "App/CacheFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace velkora::app {
namespace {

// Sets an environment variable (or unsets it for nullopt) and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string before set() runs, because setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    ~ScopedEnv() { set(old_); }

private:
    void set(const std::optional<std::string>& value) {
        value ? ::setenv(name_, value->c_str(), 1) : ::unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

TEST(CacheFolderTest, FollowsTheXdgRules) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::optional<std::string> folder;
    };
    // Only an absolute path counts: "relative/cache" falls back to HOME and gives
    // /home/p/.cache/velkora, and with HOME relative too there is no folder.
    const Case cases[] = {
        {"/x/cache", "/home/p", "/x/cache/velkora"}, {"relative/cache", "/home/p", "/home/p/.cache/velkora"},
        {"", "/home/p", "/home/p/.cache/velkora"},   {std::nullopt, "/home/p", "/home/p/.cache/velkora"},
        {std::nullopt, std::nullopt, std::nullopt},  {"relative", "also/relative", std::nullopt},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_CACHE_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        const auto folder = cacheFolder();
        EXPECT_EQ(folder.has_value(), c.folder.has_value()) << c.xdg.value_or("(unset)");
        if (folder && c.folder) {
            EXPECT_EQ(folder->string(), *c.folder);
        }
    }
}

} // namespace
} // namespace velkora::app
