// The score under the board and the mode's caption at the top left.
#include <cstdio>

#include "kit/KBitmapFont.h"
#include "kit/KGraphic.h"
#include "play/Play.h"
#include "common/PlayAssets.h"
#include "common/PlayLayout.h"

void DrawScore() {
    if (!PlayAssets::scoreFont) return;
    // Most frames show the score of the frame before: its text is made only when it changes.
    static char text[16] = "";
    static int shownScore = 0;
    const int score = static_cast<int>(PlayState::score);
    if (text[0] == '\0' || score != shownScore) {
        std::snprintf(text, sizeof text, "%d", score);
        shownScore = score;
    }
    PlayAssets::scoreFont->DrawText(text, kScoreXPx, kScoreYPx);
}

void DrawModeCaption(GameMode mode) {
    if (!PlayAssets::atlas) return;
    const int index = static_cast<int>(mode);
    if (index < 0 || index >= kGameModeCount) return;
    const ModeCaption& caption = kModeCaptions[index];
    const KRect& r = caption.atlasRect;
    PlayAssets::atlas->BlitAlpha(r.x1, r.y1, r.x2, r.y2, caption.x, caption.y);
}
