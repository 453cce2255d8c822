// The menu's pictures and font.
#include "common/MenuAssets.h"

KGraphic* menuPicture = nullptr;
KGraphic* creditsPicture = nullptr;
KBitmapFont* menuFont = nullptr;
