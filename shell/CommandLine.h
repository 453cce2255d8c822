// The game's command line: --help, --version, --scale N and --renderer gl|software.
#pragma once

#include <string>

struct CommandLine {
    enum class Action { Play, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Play;
    int windowScale = 0;  // 0: the largest that fits the desktop
    enum class Renderer { Default, Gl, Software };
    Renderer renderer = Renderer::Default;  // Default: the platform's own choice
    std::string problem;                    // what was wrong, when refused
};

constexpr int kLargestWindowScale = 16;

// Reads argv[1..argc-1]; the first --help or --version wins over what follows.
CommandLine ParseCommandLine(int argc, const char* const* argv);
// The usage page --help prints.
std::string UsageText();
// "zirp VERSION".
std::string VersionText();
// Runs what the command line asks for. Playing is left to the caller (returns -1);
// otherwise prints (usage and errors on stderr) and returns the exit status: 0, or
// 2 for a command line it refused.
int AnswerCommandLine(const CommandLine& commandLine);
