// The game's entry in a browser page. The same run as on the desktop; the page
// keeps what the game wrote when a game ends with a place and when it is left.
#include "kit/KLogger.h"
#include "kit/KSystem.h"
#include "play/HighScores.h"
#include "shell/Shell.h"

namespace {
KLogger logger(false);

void SaveAndKeep() {
    SaveSettingsAndScores();
    KSystem::KeepWrittenFiles();
}
}  // namespace

int main() {
    KSystem::OnLeave(SaveAndKeep);
    onPlaceWon = SaveAndKeep;
    RunZirp();
    KSystem::KeepWrittenFiles();
    KSystem::ShowEnded();
    return 0;
}
