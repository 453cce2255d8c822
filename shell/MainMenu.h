// The main loop between start-up and shutdown, and the menu it shows every frame.
#pragma once

#include "shell/MenuLayout.h"

extern MenuPage menuPage;  // the open page; kept across games
extern bool prevButton;    // the mouse button in the previous menu frame

// Menu frames until the player quits; plays the games the menu starts.
void RunMainLoop();
// One frame of the menu's input and drawing, after the plain menu screen is drawn.
MenuResult RunMainMenu();
// The menu sheet and the credits picture; the menu font the first time only.
void LoadMenuAssets();
// The two pictures; the menu font stays until shutdown.
void FreeMenuAssets();
// The menu's state back to its values at program start.
void ResetMenuState();
