// Special gems: what each one does when its gem is cleared. Chains unfold depth
// first, since every blast's ClearCell sets off the specials it meets at once.
#include "board/Board.h"

#include "board/BoardLocal.h"
#include "board/Random.h"
#include "common/PlayState.h"
#include "common/SoundSet.h"

namespace {
constexpr uint32_t kBlastBasePoints = 100;  // every blast, before the cells it sweeps

uint32_t Multiplier() { return static_cast<uint32_t>(PlayState::scoreMultiplier); }
}  // namespace

void GoOffSpecial(int column, int row) {
    Cell& cell = board.At(column, row);
    switch (cell.special) {
        case SpecialKind::Bomb:
            PlaySound(SoundId::Bomb, SoundLevel::Half);
            FireSpecial(SpecialKind::Bomb, column, row);
            break;
        case SpecialKind::Horizontal:
            PlaySound(SoundId::Thunder, SoundLevel::Half);
            FireSpecial(SpecialKind::Horizontal, column, row);
            break;
        case SpecialKind::Vertical:
            PlaySound(SoundId::Thunder, SoundLevel::Half);
            FireSpecial(SpecialKind::Vertical, column, row);
            break;
        case SpecialKind::Cross:
            PlaySound(SoundId::Thunder, SoundLevel::Half);
            FireSpecial(SpecialKind::Vertical, column, row);
            FireSpecial(SpecialKind::Horizontal, column, row);
            break;
        case SpecialKind::Question:
            // The mark is decided only now, then the gem is cleared afresh as that mark.
            cell.special = static_cast<SpecialKind>(Random() % kQuestionOutcomeCount);
            cell.scaleRate = 0.0f;
            ClearCell(column, row);
            break;
        default: break;
    }
}

void FireSpecial(SpecialKind blast, int column, int row) {
    if (blast != SpecialKind::Bomb && blast != SpecialKind::Horizontal && blast != SpecialKind::Vertical) return;
    PlayState::score += kBlastBasePoints;
    if (blast == SpecialKind::Bomb) {
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) ClearCell(column + dc, row + dr);
        PlayState::score += 9 * Multiplier();
        return;
    }
    // A row or a column, swept from its first cell, each cell scored as it clears.
    const bool alongRow = blast == SpecialKind::Horizontal;
    const int length = alongRow ? kBoardColumns : kBoardRows;
    for (int i = 0; i < length; ++i) {
        ClearCell(alongRow ? i : column, alongRow ? row : i);
        PlayState::score += Multiplier();
    }
}
