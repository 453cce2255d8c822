// The game's entry in a browser page. The same run as on the desktop; the page
// keeps what the game wrote when a game ends with a place and when it is left.
#include "kit/KLogger.h"
#include "kit/platform/web/WebPlatform.h"
#include "play/HighScores.h"
#include "shell/Shell.h"

namespace {
KLogger logger(false);

void SaveAndKeep() {
    SaveSettingsAndScores();
    WebPlatform::KeepWrittenFiles();
}
}  // namespace

int main() {
    WebPlatform::OnPageHide(SaveAndKeep);
    onPlaceWon = SaveAndKeep;
    RunZirp();
    WebPlatform::KeepWrittenFiles();
    WebPlatform::ShowEndedCard();
    return 0;
}
