// The menu's pictures and font.
#include "shell/MenuAssets.h"

KGraphic* menuPicture = nullptr;
KGraphic* creditsPicture = nullptr;
KBitmapFont* menuFont = nullptr;
