// The application: the whole run of the game from the start-up question to shutdown.
#pragma once

#include "shell/MainMenu.h"
#include "shell/MenuPages.h"
#include "common/Prefs.h"
#include "shell/StartupDialog.h"

// Asks the start-up question, opens the display, loads everything, runs the menu
// and its games, then saves and frees everything in order. Always 0.
int RunZirp();
// Every process-wide value of the shell back to its start value (settings,
// menu state), for a second run inside one process.
void ResetShellState();
// Writes the settings and the high-score tables, but only between loading them and
// the shutdown's own save, so defaults never overwrite a player's files.
void SaveSettingsAndScores();
