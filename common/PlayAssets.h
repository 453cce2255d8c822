// The play screen's pictures and fonts, loaded at the start of every game and
// freed at its end by PlayGame.
#pragma once

#include "common/GemKinds.h"

class KGraphic;
class KBitmapFont;

namespace PlayAssets {
extern KGraphic* atlas;                       // data\ingame.tga: background and cut-outs
extern KGraphic* gameOverPicture;             // data\gameover.tga
extern KGraphic* nameEntryPicture;            // data\entername.tga, data\enternamer.tga when relaxed
extern KGraphic* gemPictures[kGemKindCount];  // data\gems\default\gem01..07.tga
extern KGraphic* selectionFrame;              // data\select.tga
extern KGraphic* boardCursor;                 // data\keycursor.tga
extern KBitmapFont* clockFont;                // data\timenmb.tga
extern KBitmapFont* scoreFont;                // data\numbers.tga
extern KGraphic* bombOverlay;                 // data\bomb.tga
extern KGraphic* rowOverlay;                  // data\horiz.tga
extern KGraphic* columnOverlay;               // data\verti.tga
extern KGraphic* questionOverlay;             // data\question.tga
extern KGraphic* crossOverlay;                // data\xzap.tga
}  // namespace PlayAssets
