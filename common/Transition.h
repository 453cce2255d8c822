// The spin between two screens: the old one turns clockwise, shrinks and fades
// out while the new one turns the other way, grows and fades in.
#pragma once

class KGraphic;

// 41 frames from the frame being drawn to the target's top-left 640 x 480 pixels;
// ends early when the window is closed.
void SpinTransition(KGraphic* target);
void TransitionToGame();  // to the play screen's atlas, at the start of a game
void TransitionToMenu();  // to the menu sheet, after a game
