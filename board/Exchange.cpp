// The player's move: presses on the board pick and drop gems, a second pick tries
// the exchange, and an accepted exchange slides the two gems past each other.
#include "board/Board.h"

#include <cstdlib>
#include <utility>

#include "board/BoardLocal.h"
#include "kit/KControls.h"
#include "common/PlayState.h"
#include "common/SoundSet.h"

namespace {
// Set by an accepted press, cleared when the board next sees the button up; it
// survives between games on purpose.
bool boardPressLatch = false;

bool InCell(int x, int y, int c, int r) {
    const int left = kBoardLeftPx + kCellPitchPx * c;
    const int top = kBoardTopPx + kCellPitchPx * r;
    return x >= left && x <= left + kCellPitchPx - 1 && y >= top && y <= top + kCellPitchPx - 1;
}

bool ReachedOtherCell(int16_t step, float offset) {
    return step == 0 || std::abs(static_cast<int>(offset)) >= kCellPitchPx;
}
}  // namespace

void HandleBoardInput() {
    if (PlayState::gameOver) return;
    if (!IsBoardAtRest()) return;
    if (PlayState::mode != GameMode::Relaxed && !AnyMovePossible()) {
        RedealBoard();
        return;
    }

    const int x = KControls::GetMouseX();
    const int y = KControls::GetMouseY();
    if (!KControls::IsMouseButtonDown()) {
        boardPressLatch = false;
        return;
    }
    if (boardPressLatch) return;
    boardPressLatch = true;

    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            if (!InCell(x, y, c, r)) continue;
            Cell& cell = board.At(c, r);
            cell.selected = !cell.selected;
            PlaySound(SoundId::Click, SoundLevel::Half);
        }
    }
    TryExchange();
}

void TryExchange() {
    // Picking order: column by column, top to bottom.
    int picked[2][2];
    int count = 0;
    for (int c = 0; c < kBoardColumns && count < 2; ++c) {
        for (int r = 0; r < kBoardRows && count < 2; ++r) {
            if (!board.At(c, r).selected) continue;
            picked[count][0] = c;
            picked[count][1] = r;
            ++count;
        }
    }
    if (count < 2) return;
    const int ac = picked[0][0], ar = picked[0][1];
    const int bc = picked[1][0], br = picked[1][1];
    Cell& a = board.At(ac, ar);
    Cell& b = board.At(bc, br);

    if (PlayState::mode != GameMode::Relaxed && !TrialExchange(ac, ar, bc, br)) {
        PlaySound(SoundId::NoHint, SoundLevel::Half);
        return;
    }
    a.selected = false;
    b.selected = false;

    const bool neighbours = (ar == br && std::abs(ac - bc) == 1) || (ac == bc && std::abs(ar - br) == 1);
    if (!neighbours) return;

    if (!IsSoundPlaying(SoundId::Exchange)) PlaySound(SoundId::Exchange, SoundLevel::Quarter);
    a.stepX = static_cast<int16_t>(kExchangePixelsPerFrame * (bc - ac));
    a.stepY = static_cast<int16_t>(kExchangePixelsPerFrame * (br - ar));
    b.stepX = static_cast<int16_t>(-a.stepX);
    b.stepY = static_cast<int16_t>(-a.stepY);
    a.exchanging = true;
    b.exchanging = true;
}

bool TrialExchange(int c1, int r1, int c2, int r2) {
    scratchBoard = board;
    ExchangeOnScratch(c1, r1, c2, r2);
    if (ScratchHasRun()) return true;
    board.At(c1, r1).selected = false;
    board.At(c2, r2).selected = false;
    return false;
}

void StepExchange() {
    if (IsTopRowAppearing() || IsAnyGemFalling()) return;
    // Index order here, which need not be the order the gems were picked in.
    Cell* pair[2] = {};
    int count = 0;
    for (Cell& cell : board.cells) {
        if (!cell.occupied || !cell.exchanging) continue;
        pair[count++] = &cell;
        if (count == 2) break;
    }
    if (count < 2) return;
    Cell& p = *pair[0];
    Cell& q = *pair[1];
    p.offsetX = p.offsetX + p.stepX;
    p.offsetY = p.offsetY + p.stepY;
    q.offsetX = q.offsetX + q.stepX;
    q.offsetY = q.offsetY + q.stepY;
    if (!ReachedOtherCell(q.stepY, q.offsetY)) return;
    if (!ReachedOtherCell(q.stepX, q.offsetX)) return;

    std::swap(p.special, q.special);
    std::swap(p.kind, q.kind);
    for (Cell* cell : pair) {
        cell->exchanging = false;
        cell->stepX = cell->stepY = 0;
        cell->offsetX = cell->offsetY = 0.0f;
    }
}
