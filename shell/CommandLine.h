// The game's command line: --help, --version, --scale N, and the deals, recordings
// and replays (--deal N, --daily, --print-board, --record FILE, --replay FILE, --fast),
// and --renderer gl|software.
#pragma once

#include <cstdint>
#include <string>

struct CommandLine {
    enum class Action { Play, Replay, PrintBoard, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Play;
    int windowScale = 0;      // 0: the largest that fits the desktop
    bool dealChosen = false;  // --deal N or --daily: every game starts with dealSeed
    uint32_t dealSeed = 0;
    bool daily = false;      // the seed is the date's, found when the games start
    std::string recordPath;  // --record: the first game is written here
    std::string replayPath;  // --replay
    bool fast = false;       // --fast, with --replay
    enum class Renderer { Default, Gl, Software };
    Renderer renderer = Renderer::Default;  // Default: the platform's own choice
    std::string problem;     // what was wrong, when refused
};

constexpr int kLargestWindowScale = 16;

// Reads argv[1..argc-1]; the first --help or --version wins over what follows.
CommandLine ParseCommandLine(int argc, const char* const* argv);
// The usage page --help prints.
std::string UsageText();
// "zirp VERSION".
std::string VersionText();
// Runs what the command line asks for. Playing, replaying and printing a deal are
// left to the caller (returns -1); otherwise prints (usage and errors on stderr) and
// returns the exit status: 0, or 2 for a command line it refused.
int AnswerCommandLine(const CommandLine& commandLine);
