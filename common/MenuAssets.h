// The menu's pictures and font. The menu sheet and the credits picture are
// loaded again after every game; the font lives from the first menu frame to
// shutdown (the name entry borrows it during games).
#pragma once

class KGraphic;
class KBitmapFont;

extern KGraphic* menuPicture;     // data\menu.tga: the menu sheet
extern KGraphic* creditsPicture;  // the credits page's picture
extern KBitmapFont* menuFont;     // data\highscalp.tga: lower-case letters, digits, colon, space
