// The player's move: presses on the board pick and drop gems (a gem dragged onto
// its neighbour picks both), a second pick tries the exchange, and an accepted
// exchange slides the two gems past each other.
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
// The gem the held press picked, or -1: a release on a neighbour picks that too, so
// dragging one gem onto the next makes the exchange two clicks would.
int dragColumn = -1, dragRow = -1;

// Both edges are inclusive and the far one stops a pixel short of the next cell's start, so
// neighbouring cells share no pixel and a press lands in one cell at most.
bool InCell(int x, int y, int c, int r) {
    const int left = kBoardLeftPx + kCellPitchPx * c;
    const int top = kBoardTopPx + kCellPitchPx * r;
    return x >= left && x <= left + kCellPitchPx - 1 && y >= top && y <= top + kCellPitchPx - 1;
}

bool ReachedOtherCell(int16_t step, float offset) {
    return step == 0 || std::abs(static_cast<int>(offset)) >= kCellPitchPx;
}

bool AreNeighbours(int c1, int r1, int c2, int r2) {
    return (r1 == r2 && std::abs(c1 - c2) == 1) || (c1 == c2 && std::abs(r1 - r2) == 1);
}

void ReleaseDrag(int x, int y) {
    const int fromColumn = dragColumn, fromRow = dragRow;
    dragColumn = dragRow = -1;
    if (fromColumn < 0) return;
    int c = -1, r = -1, pickedColumn = -1, pickedRow = -1;
    if (!CellAtPoint(x, y, c, r) || !AreNeighbours(fromColumn, fromRow, c, r)) return;
    // Only while the dragged gem is still the one pick.
    if (!OnlySelectedCell(pickedColumn, pickedRow) || pickedColumn != fromColumn || pickedRow != fromRow) return;
    PickCell(c, r);
}

void HandleBoardMouse() {
    const int x = KControls::GetMouseX();
    const int y = KControls::GetMouseY();
    if (!KControls::IsMouseButtonDown()) {
        if (boardPressLatch) ReleaseDrag(x, y);
        boardPressLatch = false;
        return;
    }
    if (boardPressLatch) return;
    boardPressLatch = true;

    int hitColumn = -1, hitRow = -1;
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            if (!InCell(x, y, c, r)) continue;
            Cell& cell = board.At(c, r);
            cell.selected = !cell.selected;
            PlaySound(SoundId::Click, SoundLevel::Half);
            hitColumn = c;
            hitRow = r;
        }
    }
    TryExchange();
    int c = -1, r = -1;
    dragColumn = dragRow = -1;
    if (hitColumn >= 0 && OnlySelectedCell(c, r) && c == hitColumn && r == hitRow) {
        dragColumn = c;
        dragRow = r;
    }
}
}  // namespace

bool CellAtPoint(int x, int y, int& column, int& row) {
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            if (!InCell(x, y, c, r)) continue;
            column = c;
            row = r;
            return true;
        }
    }
    return false;
}

bool OnlySelectedCell(int& column, int& row) {
    int count = 0;
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            if (!board.At(c, r).selected) continue;
            column = c;
            row = r;
            ++count;
        }
    }
    return count == 1;
}

void PickCell(int column, int row) {
    Cell& cell = board.At(column, row);
    cell.selected = !cell.selected;
    PlaySound(SoundId::Click, SoundLevel::Half);
    TryExchange();
}

void HandleBoardInput() {
    if (PlayState::gameOver) {
        dragColumn = dragRow = -1;
        HandleBoardKeys(false);
        return;
    }
    if (!IsBoardAtRest()) {
        HandleBoardKeys(false);
        return;
    }
    if (PlayState::mode != GameMode::Relaxed && !AnyMovePossible()) {
        RedealBoard();
        HandleBoardKeys(false);
        return;
    }
    HandleBoardMouse();
    HandleBoardKeys(IsBoardAtRest());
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

    if (!AreNeighbours(ac, ar, bc, br)) return;

    if (!IsSoundPlaying(SoundId::Exchange)) PlaySound(SoundId::Exchange, SoundLevel::Quarter);
    a.stepX = static_cast<int16_t>(kExchangePixelsPerFrame * (bc - ac));
    a.stepY = static_cast<int16_t>(kExchangePixelsPerFrame * (br - ar));
    b.stepX = static_cast<int16_t>(-a.stepX);
    b.stepY = static_cast<int16_t>(-a.stepY);
    a.exchanging = true;
    b.exchanging = true;
}

// Works on a copy, so the real kinds stay put. Success leaves both cells selected for TryExchange
// to clear; failure clears them here.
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
    // Testing q is enough, because p takes the same steps with the opposite sign.
    if (!ReachedOtherCell(q.stepY, q.offsetY)) return;
    if (!ReachedOtherCell(q.stepX, q.offsetX)) return;

    // The gems change cells only now, in the same call that zeroes the offsets, so neither is seen
    // to jump.
    std::swap(p.special, q.special);
    std::swap(p.kind, q.kind);
    for (Cell* cell : pair) {
        cell->exchanging = false;
        cell->stepX = cell->stepY = 0;
        cell->offsetX = cell->offsetY = 0.0f;
    }
}
