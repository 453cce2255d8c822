// The application: the whole run of the game from the start-up question to shutdown.
#pragma once

#include <cstdint>
#include <string>

#include "shell/MainMenu.h"
#include "shell/MenuPages.h"
#include "common/Prefs.h"
#include "shell/StartupDialog.h"

// Asks the start-up question, opens the display, loads everything, runs the menu
// and its games, then saves and frees everything in order. Always 0.
int RunZirp();
// Plays the recording at path back in a window of its own (no start-up dialog, no
// menu, nothing saved) and returns 0 (1 when the game ended before the recording
// did); 2, with the reason on stderr, for a file that is no recording this game
// can replay.
int RunReplay(const std::string& path, bool fast);
// Prints the board the seed deals at the difficulty in the settings; no window.
int PrintDealtBoard(uint32_t seed);
// Every process-wide value of the shell back to its start value (settings,
// menu state), for a second run inside one process.
void ResetShellState();
// Writes the settings and the high-score tables, but only between loading them and
// the shutdown's own save, so defaults never overwrite a player's files.
void SaveSettingsAndScores();
