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
        if (option == "--renderer" || option.rfind("--renderer=", 0) == 0) {
            const char* name = nullptr;
            if (option == "--renderer") {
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
    return "Usage: zirp [--scale N] [--renderer gl|software] [--help] [--version]\n"
           "Zirp, a match-three puzzle game.\n"
           "\n"
           "  --scale N   open the window at N times 640 x 480 (1 to " +
           std::to_string(kLargestWindowScale) +
           "); by default the\n"
           "              largest multiple that fits the desktop\n"
           "  --renderer software\n"
           "              draw each frame on the CPU and show it without OpenGL\n"
           "              (the default: the least memory)\n"
           "  --renderer gl\n"
           "              draw each frame with OpenGL\n"
           "  --help      print this help and leave\n"
           "  --version   print the version and leave\n"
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
