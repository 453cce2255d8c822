// One game from the menu's play button until the player leaves it: the loop and
// its pause, the mode's clock, the score and captions, and the game-over overlay
// with its name entry.
#pragma once

#include <cstdint>

#include "common/PlayState.h"

constexpr int kNameMaxChars = 19;  // the name entry keeps at most 19 characters

// The name being typed: kept between games, so the next entry opens with it.
extern char pendingName[kNameMaxChars + 1];
extern int32_t nameCursor;   // 0..18: where the next character goes
extern int32_t cursorBlink;  // 0..71: the typing cursor is hidden 35 frames, shown 36

// --- The game --------------------------------------------------------------------
// Runs one game of the mode; returns when the player leaves or the window is closed.
void PlayGame(GameMode mode);
void FreePlayAssets();  // destroys them all and clears the handles

// --- Clock and status ------------------------------------------------------------------
// Moves the clock by the play time since its last call (nothing while paused), makes
// at most one step a second, ends the game by the mode's rule, then draws the clock.
void UpdateClock(GameMode mode, bool advance);
void DrawScore();                     // the score under the board
void DrawModeCaption(GameMode mode);  // the mode's name at the top left

// --- Game over -------------------------------------------------------------------------
// One frame of the overlay: the game-over picture, or the name entry when the result
// earns a place.
void UpdateGameOverOverlay();
