// The game's command line.
#include "shell/CommandLine.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef ZIRP_VERSION
// Used when the build defines no version; VersionText appends it to a string, so a definition from
// the build must be a quoted string too.
#define ZIRP_VERSION "unknown"
#endif

namespace {
// A whole number 1..kLargestWindowScale, nothing else in the text.
bool ReadScale(const char* text, int& scale) {
    // strtol would skip leading spaces and take a sign; asking for a digit first turns away " 2",
    // "+2" and "-2" as well as an empty text.
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The first character not read must be the end of the text, so "2x" fails. A number too large
    // for long comes back as the largest long, which the range test refuses without a look at
    // errno.
    if (*end != '\0' || value < 1 || value > kLargestWindowScale) return false;
    scale = int(value);
    return true;
}

// Starts from a fresh CommandLine, so nothing from the options read before the bad one is passed
// on.
CommandLine Refused(const std::string& problem) {
    CommandLine refused;
    refused.action = CommandLine::Action::Refuse;
    refused.problem = problem;
    return refused;
}
}  // namespace

namespace {
// A whole number 0..2^32 - 1, nothing else in the text.
bool ReadSeed(const char* text, uint32_t& seed) {
    // The digit test matters more here: strtoull accepts "-1" and wraps it round to a huge value.
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // ERANGE catches what does not fit unsigned long long; the comparison catches what fits there
    // but not in a seed, such as 4294967296.
    if (*end != '\0' || errno == ERANGE || value > UINT32_MAX) return false;
    seed = uint32_t(value);
    return true;
}

// The value of an option given as "--name VALUE" or "--name=VALUE"; null when the
// option is not this one. missing is set when the value is not there.
const char* OptionValue(const std::string& option, const char* name, int argc, const char* const* argv, int& i,
                        bool& missing) {
    const std::string withEquals = std::string(name) + "=";
    // The next argument is taken as it stands, even when it looks like an option: "--record
    // --fast" records to a file named "--fast".
    if (option == name) {
        if (i + 1 >= argc || argv[i + 1] == nullptr) {
            missing = true;
            // Not null, so the caller still sees that the option matched and goes on to check
            // missing.
            return "";
        }
        // Advances the caller's index, so the loop in ParseCommandLine does not read the value as
        // an option.
        return argv[++i];
    }
    // For "--scale=2" the prefix is 8 characters long and the result points at "2" inside argv.
    // Nothing after the equals sign gives an empty text with missing still false, so callers must
    // refuse that themselves.
    if (option.rfind(withEquals, 0) == 0) return argv[i] + withEquals.size();
    return nullptr;
}
}  // namespace

// Reads from left to right and stops at the first help, version or bad option, so "--help" wins
// only if nothing before it is refused. A repeated option overwrites its earlier value. Rules
// about combinations wait until after the loop, which lets the options come in any order.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    // Kept aside until the end, since whether the board can be printed depends on options that may
    // come later.
    bool printBoard = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i] ? argv[i] : "";
        if (option == "--help" || option == "-h") {
            result.action = CommandLine::Action::ShowHelp;
            return result;
        }
        if (option == "--version") {
            result.action = CommandLine::Action::ShowVersion;
            return result;
        }
        if (option == "--renderer" || option.rfind("--renderer=", 0) == 0) {
            const char* name = nullptr;
            if (option == "--renderer") {
                // Checked before the index moves, so argv is not read past its count.
                if (i + 1 >= argc) return Refused("--renderer needs gl or software");
                name = argv[++i];
            } else {
                name = argv[i] + std::strlen("--renderer=");
            }
            const std::string chosen = name ? name : "";
            if (chosen == "gl") {
                result.renderer = CommandLine::Renderer::Gl;
            } else if (chosen == "software") {
                result.renderer = CommandLine::Renderer::Software;
            } else {
                return Refused("--renderer takes gl or software, not '" + chosen + "'");
            }
            continue;
        }
        if (option == "--daily") {
            result.daily = true;
            continue;
        }
        if (option == "--print-board") {
            printBoard = true;
            continue;
        }
        if (option == "--fast") {
            result.fast = true;
            continue;
        }
        bool missing = false;
        // Each OptionValue that does not match returns null and leaves i and missing alone, so the
        // chain can try the next name. A new option with a value belongs in this chain, before the
        // final refusal.
        if (const char* scale = OptionValue(option, "--scale", argc, argv, i, missing)) {
            if (missing) return Refused("--scale needs a number");
            if (!ReadScale(scale, result.windowScale))
                return Refused("--scale takes a whole number from 1 to " + std::to_string(kLargestWindowScale) +
                               ", not '" + scale + "'");
        } else if (const char* deal = OptionValue(option, "--deal", argc, argv, i, missing)) {
            if (missing) return Refused("--deal needs a number");
            if (!ReadSeed(deal, result.dealSeed))
                return Refused("--deal takes a whole number from 0 to 4294967295, not '" + std::string(deal) + "'");
            // Needed beside dealSeed because "--deal 0" is a valid choice.
            result.dealChosen = true;
        } else if (const char* record = OptionValue(option, "--record", argc, argv, i, missing)) {
            // The second test covers "--record=" with nothing after it. An empty path has to be
            // refused because further down it means the option was not given.
            if (missing || *record == '\0') return Refused("--record needs a file");
            result.recordPath = record;
        } else if (const char* replay = OptionValue(option, "--replay", argc, argv, i, missing)) {
            if (missing || *replay == '\0') return Refused("--replay needs a file");
            result.replayPath = replay;
        } else {
            return Refused("unknown option '" + option + "'");
        }
    }
    // Must come before the next line, which sets dealChosen for --daily and would make the two
    // options look alike.
    if (result.daily && result.dealChosen) return Refused("--deal and --daily choose the deal twice");
    // From here one flag covers both ways to choose a deal. The date's seed is not filled in here:
    // dealSeed is unchanged, and daily tells the caller to use the date.
    if (result.daily) result.dealChosen = true;
    // Comes after the merge above, so --daily is refused with --replay just as --deal is.
    if (!result.replayPath.empty()) {
        if (result.dealChosen || !result.recordPath.empty() || printBoard)
            return Refused("--replay plays the recording's own deal; it takes only --fast and --scale");
        result.action = CommandLine::Action::Replay;
        return result;
    }
    // Reached only without --replay, which has returned by now.
    if (result.fast) return Refused("--fast goes with --replay");
    // Both refusals come before the action is set. With neither --replay nor --print-board, the
    // action keeps its default.
    if (printBoard) {
        if (!result.dealChosen) return Refused("--print-board needs --deal N or --daily");
        if (!result.recordPath.empty()) return Refused("--print-board plays no game to record");
        result.action = CommandLine::Action::PrintBoard;
    }
    return result;
}

// Shown for --help and after every refusal. The scale limit is put in from kLargestWindowScale, so
// it follows ReadScale; the seed's limit is written out here and again in the --deal refusal, and
// the two must be kept alike.
std::string UsageText() {
    return "Usage: zirp [--scale N] [--renderer gl|software] [--deal N | --daily] [--record FILE]\n"
           "       zirp --replay FILE [--fast] [--scale N] [--renderer gl|software]\n"
           "       zirp (--deal N | --daily) --print-board\n"
           "       zirp --help | --version\n"
           "Zirp, a match-three puzzle game.\n"
           "\n"
           "  --scale N       open the window at N times 640 x 480 (1 to " +
           std::to_string(kLargestWindowScale) +
           "); by default the\n"
           "                  largest multiple that fits the desktop\n"
           "  --renderer software\n"
           "                  draw each frame on the CPU and show it without OpenGL\n"
           "                  (the default: the least memory)\n"
           "  --renderer gl   draw each frame with OpenGL\n"
           "  --deal N        deal every game from seed N (0 to 4294967295): the same N\n"
           "                  gives the same game; such games take no high-score place\n"
           "  --daily         the deal of the day, the same for every player (it is\n"
           "                  --deal YYYYMMDD of the date in UTC)\n"
           "  --print-board   print the board the deal starts with at the difficulty\n"
           "                  set in the game, and leave\n"
           "  --record FILE   write the first game of the run to FILE when it ends\n"
           "  --replay FILE   play a recorded game back in the window (Escape leaves);\n"
           "                  the program ends with the replay\n"
           "  --fast          replay as fast as the machine can\n"
           "  --help          print this help and leave\n"
           "  --version       print the version and leave\n"
           "\n"
           "A recorded game and its replay each end by printing one line: the mode, the\n"
           "difficulty, the score and a checksum of the final board. A recording that\n"
           "cannot be replayed is refused with exit status 2.\n"
           "\n"
           "Keys in a game: arrows move the cursor over the board, Space or Return\n"
           "picks the gem under it, an arrow exchanges a picked gem with that\n"
           "neighbour; H buys a hint, F1 deals a new game, P pauses, Escape leaves.\n"
           "A gem dragged onto its neighbour is exchanged with it, as two clicks do.\n"
           "On the menu, arrows move between the items and choices; Return acts.\n"
           "\n"
           "Keys: F1 new game, P pause, Escape leave the game (on the menu: quit);\n"
           "F11 or Alt+Enter switch between the window and the full screen.\n"
           "\n"
           "Set ZIRP_DEBUG=1 to see the sound and graphics libraries' own messages.\n";
}

std::string VersionText() { return std::string("zirp ") + ZIRP_VERSION + "\n"; }

// Gives -1 when the program should go on and carry out the action, otherwise the exit status to
// leave with: 0 for an answered question, 2 for a refusal.
int AnswerCommandLine(const CommandLine& commandLine) {
    switch (commandLine.action) {
        case CommandLine::Action::Play:
        case CommandLine::Action::Replay:
        case CommandLine::Action::PrintBoard: return -1;
        case CommandLine::Action::ShowHelp: std::fputs(UsageText().c_str(), stdout); return 0;
        case CommandLine::Action::ShowVersion: std::fputs(VersionText().c_str(), stdout); return 0;
        case CommandLine::Action::Refuse:
            // The reason comes first, then the usage, both on stderr, so stdout holds only output
            // that was asked for.
            std::fprintf(stderr, "zirp: %s\n%s", commandLine.problem.c_str(), UsageText().c_str());
            return 2;
    }
    // Reached only if action holds a value outside the enumeration; it counts as a refusal.
    return 2;
}
