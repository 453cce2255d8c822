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
            FireSpecial(1, column, row);
            break;
        case SpecialKind::Horizontal:
            PlaySound(SoundId::Thunder, SoundLevel::Half);
            FireSpecial(2, column, row);
            break;
        case SpecialKind::Vertical:
            PlaySound(SoundId::Thunder, SoundLevel::Half);
            FireSpecial(3, column, row);
            break;
        case SpecialKind::Cross:
            PlaySound(SoundId::Thunder, SoundLevel::Half);
            FireSpecial(3, column, row);
            FireSpecial(2, column, row);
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

void FireSpecial(int blast, int column, int row) {
    switch (blast) {
        case 1:
            PlayState::score += kBlastBasePoints;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) ClearCell(column + dc, row + dr);
            PlayState::score += 9 * Multiplier();
            break;
        case 2:
            PlayState::score += kBlastBasePoints;
            for (int c = 0; c < kBoardColumns; ++c) {
                ClearCell(c, row);
                PlayState::score += Multiplier();
            }
            break;
        case 3:
            PlayState::score += kBlastBasePoints;
            for (int r = 0; r < kBoardRows; ++r) {
                ClearCell(column, r);
                PlayState::score += Multiplier();
            }
            break;
        default: break;
    }
}
