// Completion at a terminal: the words that can stand where the cursor is, and the
// console commands the loaded plugin registered, handed to the reader before each line.
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/host_program/script_run.h"
#include "script/completion.h"
#include "script/run.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Completion at a terminal, as a function of the line up to the cursor.
TEST(ScriptCompletion, OffersTheWordsThatCanStandThere)
{
    const std::vector<std::string> commands = {"sf_toggle", "sf_setspeed", "sf_setlift", "sf_help"};
    using Words = std::vector<std::string>;
    struct Case {
        const char* typed;
        Words words;
    };
    const Case cases[] = {
        {"", {"ball", "camera", "canvas", "car", "car2", "console", "cut", "frame", "hit", "hold", "lead-in", "load",
              "page", "server", "simulate", "state", "unload", "wait"}},
        {"c", {"camera", "canvas", "car", "car2", "console", "cut"}},
        {"car", {"car", "car2"}},
        {"  si", {"simulate"}},
        {"console ", {"sf_help", "sf_setlift", "sf_setspeed", "sf_toggle"}},
        {"console sf_set", {"sf_setlift", "sf_setspeed"}},
        {"console sf_setspeed ", {}},  // a number: nothing to offer
        {"server o", {"off", "on"}},
        {"camera ", {"follow", "off"}},
        {"camera follow c", {"car", "car2"}},
        {"ball 0 ", {}},
        {"bounce ", {}},
        {"# con", {}},                 // a comment
        {"hold ", {"car", "car2"}},
        {"hold car2 thr", {"throttle="}},
        {"hold car jump ", {"boost", "dive", "handbrake", "jump", "pitch=", "roll=", "steer=", "throttle=", "yaw="}},
        {"hold car b", {"boost"}},
        {"car 0 -500 17.01 0 0 0 ", {"hold", "rotation", "spin"}},
        {"car2 0 -500 17.01 0 0 0 rotation 0 16384 0 ", {"hold", "spin"}},
        {"car2 0 -500 17.01 0 0 0 rotation 0 16384 0 s", {"spin"}},
        {"car 0 -500 17.01 0 0 0 spin 0 0 1 ", {"hold"}},
        {"car 0 -500 17.01 0 0 0 rotation 0 0 0 spin 0 0 1 ", {"hold"}},
        {"car 0 -500 17.01 0 0 0 spin 0 0 ", {}},  // a number of the spin still to come
        {"car 0 -500 17.01 0 0 0 hold d", {"dive"}},
        {"car 0 -500 17.01 0 0 0 hold h", {"handbrake"}},
        {"car 0 -500 ", {}},
        {"ball 0 0 93.15 0 0 0 ", {"spin"}},
        {"ball 0 0 93.15 0 0 0 spin ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(hostscript::CompleteScriptWord(c.typed, commands), c.words) << c.typed;
    // The commands offered are the ones registered now: none after an unload.
    EXPECT_EQ(hostscript::CompleteScriptWord("console sf", {}), Words{});
}

// The registered commands are handed to the reader before each line: the plugin's six
// while it is loaded, none once it is unloaded.
TEST(ScriptCompletion, TheReaderIsToldTheRegisteredCommands)
{
    std::vector<std::string> commands;
    std::vector<std::size_t> counts;
    struct CountingBuffer : std::streambuf {
        std::string text;
        std::vector<std::string>* commands;
        std::vector<std::size_t>* counts;
        int_type underflow() override
        {
            counts->push_back(commands->size());
            const std::size_t end = text.find('\n');
            if (end == std::string::npos) return traits_type::eof();
            line = text.substr(0, end + 1);
            text.erase(0, end + 1);
            setg(&line[0], &line[0], &line[0] + line.size());
            return traits_type::to_int_type(line[0]);
        }
        std::string line;
    } buffer;
    buffer.text = "console sf_help\nunload\nload\n";
    buffer.commands = &commands;
    buffer.counts = &counts;
    std::istream in(&buffer);
    std::ostringstream out, err;
    hostscript::RunOptions options;
    options.modulePath = SLAMFORGE_MODULE_PATH;
    options.registeredCommands = &commands;
    ASSERT_EQ(hostscript::RunScript(in, out, err, options), hostscript::kExitOk) << err.str();
    EXPECT_EQ(counts, (std::vector<std::size_t>{6, 6, 0, 6}));
}

} // namespace
