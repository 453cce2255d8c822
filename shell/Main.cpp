// The game's entry.
#include "shell/Shell.h"

int main() {
    RunZirp();
    return 0;
}
