// The game's own mouse pointer, drawn last in every frame of the menu and of play.
#pragma once

class KGraphic;

extern KGraphic* cursorPicture;  // data\mouse.tga, loaded at start-up
extern bool cursorHidden;        // the system cursor is hidden while ours is drawn

// Over the frame: our pointer (hot spot 3, 3) and the system one hidden; off the
// frame: the system pointer shown again.
void DrawMouseCursor();
