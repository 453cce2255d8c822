// The game's entry.
#include "kit/KLogger.h"
#include "kit/KScreen.h"
#include "play/Playback.h"
#include "shell/CommandLine.h"
#include "shell/Shell.h"

namespace {
// The kit's log stays switched off: the game writes no log files.
KLogger logger(false);
}  // namespace

// Runs in stages: the command line is answered first, KScreen gets its scale and renderer next,
// and replaying or printing a board returns from the switch. Only plain play hands over a deal and
// a recording path, both before RunZirp.
int main(int argc, char** argv) {
    const CommandLine commandLine = ParseCommandLine(argc, argv);
    const int status = AnswerCommandLine(commandLine);
    if (status >= 0) return status;
    KScreen::SetWindowScale(commandLine.windowScale);
    if (commandLine.renderer != CommandLine::Renderer::Default) {
        KScreen::SetRenderer(commandLine.renderer == CommandLine::Renderer::Software ? KScreen::Renderer::Software
                                                                                     : KScreen::Renderer::Gl);
    }
    // Found ahead of the switch because printing a board and choosing a deal both use it.
    const uint32_t seed = commandLine.daily ? DailySeed() : commandLine.dealSeed;
    switch (commandLine.action) {
        case CommandLine::Action::Replay: return RunReplay(commandLine.replayPath, commandLine.fast);
        case CommandLine::Action::PrintBoard: return PrintDealtBoard(seed);
        default: break;
    }
    // dealSeed is 0 by default, so this flag, not the number, tells whether a deal was asked for.
    if (commandLine.dealChosen) ChooseDeal(seed);
    if (!commandLine.recordPath.empty()) RecordFirstGame(commandLine.recordPath);
    RunZirp();
    return 0;
}
