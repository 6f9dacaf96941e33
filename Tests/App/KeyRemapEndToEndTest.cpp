// The key list on the race's settings screen, from a script through the velkora binary: the key
// that answers the "press a key" wait belongs to that wait, so its release neither closes the
// settings nor resumes the race behind them.
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace velkora {
namespace {

struct RemapCase {
    const char* name;
    const char* action;   // the key list entry clicked
    const char* pressed;  // the key that answers the wait
    const char* expected; // the entry's key afterwards
};

TEST(KeyRemapEndToEndTest, TheKeyThatAnswersTheWaitLeavesTheSettingsOpen) {
    const RemapCase cases[] = {
        {"Escape cancels the wait", "keysteerleft", "Escape", "A"},
        {"the pause action takes a new key", "keypause", "K", "K"},
        {"the pause action keeps its own key", "keypause", "P", "P"},
    };
    for (const RemapCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto script = dir.path() / "remap.txt";
        const std::string entry = std::string("RaceHud/SettingsPanel/KeysPanel/Window/") + c.action + "/Key";
        std::ofstream(script) << "1.0 key down P\n"
                                 "1.1 key up P\n"
                                 "1.5 click RaceHud/PauseMenu/Window/Settings\n"
                                 "2.0 click RaceHud/SettingsPanel/Window/Keys\n"
                                 "2.5 click "
                              << entry << "\n3.0 key down " << c.pressed << "\n3.1 key up " << c.pressed
                              << "\n";
        const auto run = test::runVelkora({"--headless", "--seed", "1", "--scene", "race", "--script",
                                           script.string(), "--data-dir", (dir.path() / "data").string(),
                                           "--quit-after", "4", "--list-ui"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("took no click"), std::string::npos) << run.err;
        EXPECT_NE(run.out.find(entry + "\tinteractable\t" + c.expected + "\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("RaceHud/PauseMenu/Window/Resume\t"), std::string::npos) << run.out;
    }
}

} // namespace
} // namespace velkora
