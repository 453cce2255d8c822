// The board on screen: selection markers, gems where their offsets put them, and
// the marks of special gems swelling and fading with their gems.
#include "board/Board.h"

#include <cmath>
#include <iterator>

#include "board/BoardLocal.h"
#include "board/OverlayLayout.h"
#include "kit/KGraphic.h"
#include "common/PlayAssets.h"

namespace {
// The mark of each SpecialKind, members of PlayAssets read when drawn; none for
// plain and inert gems.
KGraphic* const* const kOverlayPictures[kSpecialKindCount] = {
    nullptr,
    &PlayAssets::bombOverlay,
    &PlayAssets::rowOverlay,
    &PlayAssets::columnOverlay,
    &PlayAssets::crossOverlay,
    nullptr,
    &PlayAssets::questionOverlay,
};
static_assert(std::size(kOverlayPlacements) == kSpecialKindCount);

void DrawWhole(KGraphic* picture, int x, int y) {
    picture->BlitAlpha(0.0f, 0.0f, picture->GetWidth(), picture->GetHeight(), x, y);
}
}  // namespace

void DrawBoard() {
    KGraphic* const firstGem = PlayAssets::gemPictures[0];
    const float gemWidth = firstGem ? firstGem->GetWidth() : 0.0f;
    const float gemHeight = firstGem ? firstGem->GetHeight() : 0.0f;

    // Column by column, so later columns lie over earlier ones.
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            const Cell& cell = board.At(c, r);
            if (!cell.occupied) continue;
            const int x0 = kBoardLeftPx + kCellPitchPx * c;
            const int y0 = kBoardTopPx + kCellPitchPx * r;

            // The marker stays on the cell; the selection is gone before a gem slides.
            if (cell.selected && PlayAssets::selectionFrame) DrawWhole(PlayAssets::selectionFrame, x0 - 1, y0 - 1);

            const int x = static_cast<int>(static_cast<float>(x0) + cell.offsetX);
            const float fallen = static_cast<float>(y0) + cell.fallOffset;
            const int y = static_cast<int>(fallen + cell.offsetY);

            KGraphic* gem =
                (cell.kind >= 0 && cell.kind < kGemKindCount) ? PlayAssets::gemPictures[cell.kind] : nullptr;
            if (gem) {
                if (cell.scale == 1.0f && cell.pulsePhase == 0.0f) {
                    gem->BlitAlpha(0.0f, 0.0f, gemWidth, gemHeight, x, y);
                } else {
                    // The hint pulse breathes between 5/6 and 7/6 of the gem's size.
                    const float zoom = cell.scale + std::sin(cell.pulsePhase) / 6.0f;
                    gem->BlitTransformed(0.0f, 0.0f, gemWidth, gemHeight, x, y, 0.0f, zoom, cell.scale);
                }
            }

            const int special = static_cast<int>(cell.special);
            if (special < 0 || special >= kSpecialKindCount) continue;
            KGraphic* const* picture = kOverlayPictures[special];
            if (!picture || !*picture) continue;
            KGraphic* overlay = *picture;
            const OverlayPlacement& place = kOverlayPlacements[special];
            const float zoom = place.swells ? 2.0f - cell.scale : 1.0f;
            overlay->BlitTransformed(0.0f, 0.0f, overlay->GetWidth(), overlay->GetHeight(), x + place.dx, y + place.dy,
                                     0.0f, zoom, cell.scale * 0.5f);
        }
    }
    // Over every gem, so no later column hides it.
    if (boardCursor.shown && PlayAssets::boardCursor) {
        DrawWhole(PlayAssets::boardCursor, kBoardLeftPx + kCellPitchPx * boardCursor.column - 1,
                  kBoardTopPx + kCellPitchPx * boardCursor.row - 1);
    }
}
