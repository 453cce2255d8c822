// The game's entry.
#include "kit/KLogger.h"
#include "shell/Shell.h"

namespace {
// The kit's log stays switched off: the game writes no log files.
KLogger logger(false);
}  // namespace

int main() {
    RunZirp();
    return 0;
}
