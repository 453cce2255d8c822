// The message box on the desktop, shown from a process of the game's own so that a
// quit request (a logout's SIGTERM, Ctrl+C) ends it and the game's death takes it
// along. Local to kit/platform/sdl.
#pragma once

#include <SDL.h>

namespace SdlMessageBox {

// Shows the text with an OK button over the parent window (may be null) and waits
// until the player closes it or a quit request comes, which ends the box and is
// passed on to the game's own handler. False when no box could be shown: no desktop
// to show it on, or a quit request already ended an earlier box.
bool Show(const char* caption, const char* text, SDL_Window* parent);

}  // namespace SdlMessageBox
