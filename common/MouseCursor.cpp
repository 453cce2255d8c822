// The game's own mouse pointer.
#include "common/MouseCursor.h"

#include "kit/KControls.h"
#include "kit/KGraphic.h"
#include "common/ScreenSize.h"

namespace {
// A pointer at (100, 50) puts the picture's corner at (97, 47).
constexpr int kHotSpotPx = 3;  // the tip lies 3 pixels right of and below the picture's corner
}  // namespace

KGraphic* cursorPicture = nullptr;
bool cursorHidden = false;

void DrawMouseCursor() {
    const int x = KControls::GetMouseX();
    const int y = KControls::GetMouseY();
    // Both far edges count as over the frame, so x = 640 still draws our pointer.
    if (x >= 0 && x <= kScreenWidthPx && y >= 0 && y <= kScreenHeightPx) {
        // The flag limits the hide and show calls to the frames where the pointer crosses the
        // edge, instead of repeating them every frame.
        if (!cursorHidden) {
            KControls::HideMouseCursor();
            cursorHidden = true;
        }
        KGraphic::ResetView();
        if (cursorPicture) {
            cursorPicture->BlitAlpha(0, 0, cursorPicture->GetWidth(), cursorPicture->GetHeight(), x - kHotSpotPx,
                                     y - kHotSpotPx);
        }
    } else if (cursorHidden) {
        KControls::ShowMouseCursor();
        cursorHidden = false;
    }
}
