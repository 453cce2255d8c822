// The game's command line: what each line asks for, and what is printed with which status.
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Action = CommandLine::Action;

// Turns lists of arguments into a CommandLine and checks its fields, then what AnswerCommandLine
// prints and returns for it. Parse puts a program name in front, as a real argv has one, so the
// tables hold only what a player would type after it. AnswerCommandLine returns 0 or 2 when the
// line is dealt with there, and -1 when there is still a game, a replay or a board to run.
CommandLine Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "zirp");
    // No null closes this list, unlike the argv of main, so the parser has to stop by the count.
    return ParseCommandLine(int(arguments.size()), arguments.data());
}

// Values may follow as the next argument or after an equals sign. Arguments are judged from left
// to right: --version --bogus shows the version, while --bogus --help is refused before the help
// is reached.
TEST(CommandLine, ReadsEachOptionAndRefusesWhatItDoesNotKnow) {
    struct Case {
        std::vector<const char*> arguments;
        Action action;
        // 0 means that no scale was asked for. It cannot be confused with a typed one, since
        // --scale 0 is refused.
        int scale;
        CommandLine::Renderer renderer = CommandLine::Renderer::Default;
    } cases[] = {
        {{"--renderer", "gl"}, Action::Play, 0, CommandLine::Renderer::Gl},
        {{"--renderer=software", "--scale", "2"}, Action::Play, 2, CommandLine::Renderer::Software},
        {{"--renderer", "software", "--renderer", "gl"}, Action::Play, 0, CommandLine::Renderer::Gl},
        {{"--renderer"}, Action::Refuse, 0},
        {{"--renderer", "vulkan"}, Action::Refuse, 0},
        {{"--renderer="}, Action::Refuse, 0},
        {{"--renderer", "GL"}, Action::Refuse, 0},
        {{}, Action::Play, 0},
        {{"--scale", "1"}, Action::Play, 1},
        {{"--scale=3"}, Action::Play, 3},
        {{"--scale", "2", "--scale", "4"}, Action::Play, 4},  // the last one counts
        {{"--help"}, Action::ShowHelp, 0},
        {{"-h"}, Action::ShowHelp, 0},
        {{"--version", "--bogus"}, Action::ShowVersion, 0},  // answered before the rest is read
        {{"--bogus", "--help"}, Action::Refuse, 0},
        {{"game.sav"}, Action::Refuse, 0},
        {{"--scale"}, Action::Refuse, 0},
        {{"--scale", "0"}, Action::Refuse, 0},
        {{"--scale", "17"}, Action::Refuse, 0},
        {{"--scale", "-2"}, Action::Refuse, 0},
        {{"--scale", "2x"}, Action::Refuse, 0},
        {{"--scale="}, Action::Refuse, 0},
        {{"--scale", "99999999999999999999"}, Action::Refuse, 0},
    };
    for (const Case& c : cases) {
        std::string line;
        // The arguments joined again, to name the failing case in the messages.
        for (const char* a : c.arguments) line += std::string(a) + " ";
        const CommandLine parsed = Parse(c.arguments);
        EXPECT_EQ(parsed.action, c.action) << line;
        // Scale and renderer count only for a line that starts the game; the 0 in the other rows
        // is a filler and is not compared.
        if (c.action == Action::Play) {
            EXPECT_EQ(parsed.windowScale, c.scale) << line;
            EXPECT_EQ(parsed.renderer, c.renderer) << line;
        }
        // A refusal without a reason would leave the player with nothing to go by. The wording
        // itself is checked in the next test.
        if (c.action == Action::Refuse) {
            EXPECT_FALSE(parsed.problem.empty()) << line;
        }
    }
}

TEST(CommandLine, HelpAndVersionPrintAndSucceedAnUnknownOptionFailsWithUsageOnStderr) {
    // Help asked for goes to stdout with status 0; the same usage text after a mistake goes to
    // stderr with status 2, so output piped elsewhere stays free of it.
    struct Case {
        std::vector<const char*> arguments;
        int status;
        bool usageOnStdout, usageOnStderr;
        const char* saidOnStderr;
    } cases[] = {
        {{"--help"}, 0, true, false, ""},
        {{"--version"}, 0, false, false, ""},
        {{"--fullscreen"}, 2, false, true, "unknown option '--fullscreen'"},
        {{"--scale", "big"}, 2, false, true, "'big'"},
        {{"--renderer", "fast"}, 2, false, true, "--renderer takes gl or software, not 'fast'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        // Both captures must be running before the call. Fetching the text ends them and gives the
        // streams back, so the failure messages of the checks below are printed as usual.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = AnswerCommandLine(Parse(c.arguments));
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(out.find("Usage: zirp") != std::string::npos, c.usageOnStdout) << out;
        EXPECT_EQ(err.find("Usage: zirp") != std::string::npos, c.usageOnStderr) << err;
        // The message has to quote what was typed, such as 'big' for --scale big.
        EXPECT_NE(err.find(c.saidOnStderr), std::string::npos) << err;
        // One side is made a std::string so that the texts are compared; two plain char pointers
        // would compare addresses.
        if (c.arguments[0] == std::string("--version")) {
            EXPECT_EQ(out, VersionText());
        }
    }
    EXPECT_EQ(AnswerCommandLine(Parse({"--scale", "2"})), -1);  // left to the game
}

// Whether options go together depends on the whole line, not on their order: --fast --replay=g is
// accepted though --fast alone is refused, and --print-board may stand before the --deal it needs.
TEST(CommandLine, ReadsDealsRecordingsAndReplaysAndRefusesWhatCannotGoTogether) {
    // Rows fill the fields by position, so one that names a replay must spell out those before it.
    // The defaults let a refused row stop after its action.
    struct Case {
        std::vector<const char*> arguments;
        Action action;
        bool dealChosen = false;
        // The full 32-bit range counts: 4294967295 is taken and 4294967296 refused. 0 is a seed
        // like any other, so dealChosen, not the seed, tells whether a deal was asked for.
        uint32_t seed = 0;
        bool daily = false;
        const char* record = "";
        const char* replay = "";
        bool fast = false;
    } cases[] = {
        {{"--deal", "42"}, Action::Play, true, 42},
        {{"--deal=0"}, Action::Play, true, 0},
        {{"--deal", "4294967295", "--print-board"}, Action::PrintBoard, true, 4294967295u},
        {{"--print-board", "--deal", "7"}, Action::PrintBoard, true, 7},
        {{"--daily"}, Action::Play, true, 0, true},
        {{"--daily", "--print-board"}, Action::PrintBoard, true, 0, true},
        {{"--record", "game.zrec"}, Action::Play, false, 0, false, "game.zrec"},
        {{"--record=a b", "--deal", "9", "--scale", "2"}, Action::Play, true, 9, false, "a b"},
        {{"--replay", "game.zrec"}, Action::Replay, false, 0, false, "", "game.zrec"},
        {{"--fast", "--replay=g", "--scale", "1"}, Action::Replay, false, 0, false, "", "g", true},
        // Refused: a seed that is no whole number of 32 bits, a missing value, options
        // that contradict each other.
        {{"--deal", "4294967296"}, Action::Refuse},
        {{"--deal", "-1"}, Action::Refuse},
        {{"--deal", "12ab"}, Action::Refuse},
        {{"--deal", "99999999999999999999999"}, Action::Refuse},
        {{"--deal"}, Action::Refuse},
        {{"--deal="}, Action::Refuse},
        {{"--record"}, Action::Refuse},
        {{"--record="}, Action::Refuse},
        {{"--replay"}, Action::Refuse},
        {{"--print-board"}, Action::Refuse},
        {{"--fast"}, Action::Refuse},
        {{"--deal", "1", "--daily"}, Action::Refuse},
        {{"--replay", "g", "--deal", "1"}, Action::Refuse},
        {{"--replay", "g", "--record", "h"}, Action::Refuse},
        {{"--replay", "g", "--print-board"}, Action::Refuse},
        {{"--deal", "1", "--print-board", "--record", "h"}, Action::Refuse},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* a : c.arguments) line += std::string(a) + " ";
        const CommandLine parsed = Parse(c.arguments);
        EXPECT_EQ(parsed.action, c.action) << line;
        if (c.action == Action::Refuse) {
            EXPECT_FALSE(parsed.problem.empty()) << line;
            // The other fields of a refused line are left unchecked; its row gives no values for
            // them.
            continue;
        }
        EXPECT_EQ(parsed.dealChosen, c.dealChosen) << line;
        // The --daily rows hold 0 only to reach the next field; what seed the parser sets for them
        // is not tested here.
        if (!c.daily) EXPECT_EQ(parsed.dealSeed, c.seed) << line;
        EXPECT_EQ(parsed.daily, c.daily) << line;
        // A path is kept as it came: the single argument --record=a b gives "a b", space included.
        EXPECT_EQ(parsed.recordPath, c.record) << line;
        EXPECT_EQ(parsed.replayPath, c.replay) << line;
        EXPECT_EQ(parsed.fast, c.fast) << line;
        // This holds for PrintBoard and Replay as well as Play: AnswerCommandLine handles none of
        // them itself.
        EXPECT_EQ(AnswerCommandLine(parsed), -1) << line;  // left to the game
    }
}

}  // namespace
