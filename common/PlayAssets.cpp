// The play screen's pictures and fonts.
#include "common/PlayAssets.h"

namespace PlayAssets {
// Every pointer here starts null, so a picture not yet loaded can be told by a test, as
// SpinTransition does before it draws the atlas.
KGraphic* atlas = nullptr;
KGraphic* gameOverPicture = nullptr;
KGraphic* nameEntryPicture = nullptr;
KGraphic* gemPictures[kGemKindCount] = {};
KGraphic* selectionFrame = nullptr;
KGraphic* boardCursor = nullptr;
KBitmapFont* clockFont = nullptr;
KBitmapFont* scoreFont = nullptr;
KGraphic* bombOverlay = nullptr;
KGraphic* rowOverlay = nullptr;
KGraphic* columnOverlay = nullptr;
KGraphic* questionOverlay = nullptr;
KGraphic* crossOverlay = nullptr;
}  // namespace PlayAssets
