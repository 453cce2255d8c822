// The menu from the keyboard. Up and Down move a focus through the open page's
// choices (the setup page's mode rows and its difficulty row, the high-score
// tabs), the six items and the play button; Left and Right move along a row of
// boxes or tabs; Return acts on the focus as a click there would. The first arrow
// only takes the menu; moving the mouse or pressing its button gives it back.
#pragma once

#include "kit/KRect.h"

// What the menu reads in one frame, as the mouse would give it.
struct MenuPointer {
    int x = 0, y = 0;
    bool button = false;
};

// Once per menu frame, before anything of the menu answers the pointer: the mouse,
// or while the keyboard has the menu, the middle of the focus with the button down
// for the one frame Return goes down in.
MenuPointer ReadMenuPointer();
// The focus's outline over a page's choice (items and the play button light up by
// themselves); nothing while the mouse has the menu.
void DrawMenuFocus();
// The focus rectangle while the keyboard has the menu; false otherwise.
bool MenuFocus(KRect& rect);
void ResetMenuKeys();
