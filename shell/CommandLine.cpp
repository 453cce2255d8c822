// The game's command line.
#include "shell/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef ZIRP_VERSION
#define ZIRP_VERSION "unknown"
#endif

namespace {
// A whole number 1..kLargestWindowScale, nothing else in the text.
bool ReadScale(const char* text, int& scale) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 1 || value > kLargestWindowScale) return false;
    scale = int(value);
    return true;
}

CommandLine Refused(const std::string& problem) {
    CommandLine refused;
    refused.action = CommandLine::Action::Refuse;
    refused.problem = problem;
    return refused;
}
}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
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
        const char* scaleText = nullptr;
        if (option == "--scale") {
            if (i + 1 >= argc) return Refused("--scale needs a number");
            scaleText = argv[++i];
        } else if (option.rfind("--scale=", 0) == 0) {
            scaleText = argv[i] + std::strlen("--scale=");
        } else {
            return Refused("unknown option '" + option + "'");
        }
        if (!ReadScale(scaleText, result.windowScale))
            return Refused("--scale takes a whole number from 1 to " + std::to_string(kLargestWindowScale) + ", not '" +
                           (scaleText ? scaleText : "") + "'");
    }
    return result;
}

std::string UsageText() {
    return "Usage: zirp [--scale N] [--help] [--version]\n"
           "Zirp, a match-three puzzle game.\n"
           "\n"
           "  --scale N   open the window at N times 640 x 480 (1 to " +
           std::to_string(kLargestWindowScale) +
           "); by default the\n"
           "              largest multiple that fits the desktop\n"
           "  --help      print this help and leave\n"
           "  --version   print the version and leave\n"
           "\n"
           "Keys: F1 new game, P pause, Escape leave the game (on the menu: quit);\n"
           "F11 or Alt+Enter switch between the window and the full screen.\n"
           "\n"
           "Set ZIRP_DEBUG=1 to see the sound and graphics libraries' own messages.\n";
}

std::string VersionText() { return std::string("zirp ") + ZIRP_VERSION + "\n"; }

int AnswerCommandLine(const CommandLine& commandLine) {
    switch (commandLine.action) {
        case CommandLine::Action::Play: return -1;
        case CommandLine::Action::ShowHelp: std::fputs(UsageText().c_str(), stdout); return 0;
        case CommandLine::Action::ShowVersion: std::fputs(VersionText().c_str(), stdout); return 0;
        case CommandLine::Action::Refuse:
            std::fprintf(stderr, "zirp: %s\n%s", commandLine.problem.c_str(), UsageText().c_str());
            return 2;
    }
    return 2;
}
