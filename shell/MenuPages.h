// The five pages of the menu's left-hand area: setup, panel, options, high scores, credits.
#pragma once

extern int sliderPos;  // options slider, 0 top .. 110 bottom; -1 until the page first runs

// Setup page: the mode row and difficulty box under the pointer, while the button is held.
void ChooseSetup(int x, int y);
// Setup page: the lit page area and the marks.
void DrawSetupPage();
// Marks of the selected mode and difficulty.
void DrawSelectionMarks();
// Panel page: a fixed picture.
void DrawPanelPage();
// Options page: panel, volume slider and the reset of the high scores.
void DrawOptionsPanel();
void RunOptionsPage(int x, int y, bool button);
// High-score page: panel, tabs and the chosen table.
void DrawScoresPanel();
void RunScoresPage(int x, int y, bool button);
// Credits page: the picture and its two links, each of which ends the program.
void RunCreditsPage(int x, int y, bool button);
// The pages' state back to its values at program start.
void ResetPagesState();
