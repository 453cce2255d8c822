// Links the game hands to the desktop: the help page and the credits' addresses.
#pragma once

// Opens target with the desktop's default handler; where none opens it, a message
// box tells the player what (e.g. "The help page") lives where, so it can be opened by hand.
void OpenLinkOrShowWhere(const char* what, const char* target);
