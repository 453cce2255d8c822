// Can any exchange make a run? Trials on the scratch board decide the re-deal of
// a board without moves and which gem a hint makes pulse.
#include "board/Board.h"

#include <algorithm>

#include "board/BoardLocal.h"
#include "board/Random.h"
#include "common/PlayState.h"

namespace {
// The windows that pass through each cell: at most three across and three down.
struct CellWindows {
    int8_t count;
    uint8_t index[6];
};

constexpr std::array<CellWindows, kBoardCells> kWindowsThrough = [] {
    std::array<CellWindows, kBoardCells> through{};
    for (int w = 0; w < kRunWindowCount; ++w) {
        const RunWindow& win = kRunWindows[w];
        const int cells[3] = {win.r1 * kBoardColumns + win.c1, win.r2 * kBoardColumns + win.c2,
                              win.r3 * kBoardColumns + win.c3};
        for (int cell : cells) through[cell].index[through[cell].count++] = uint8_t(w);
    }
    return through;
}();

// Answers trial exchanges without copying the board for each one. Every cell is a
// key: its kind when occupied, a value no other cell has when empty. A trial that
// swaps two kinds on a board without a run can only make a run through the two
// cells it touched; a board already holding a run gets the full scan.
class MoveFinder {
public:
    MoveFinder() {
        for (int i = 0; i < kBoardCells; ++i) {
            kind_[i] = board.cells[i].kind;
            occupied_[i] = board.cells[i].occupied;
            key_[i] = KeyOf(i, kind_[i]);
        }
        boardHasRun_ = AnyRunInWindows();
    }

    // Exchanging (c, r) with its clamped neighbours, in the order left, right, up, down.
    bool CellHasMove(int c, int r) {
        const int left = std::max(c - 1, 0), right = std::min(c + 1, kBoardColumns - 1);
        const int up = std::max(r - 1, 0), down = std::min(r + 1, kBoardRows - 1);
        const int neighbours[4][2] = {{left, r}, {right, r}, {c, up}, {c, down}};
        for (const auto& n : neighbours)
            if (Trial(c, r, n[0], n[1])) return true;
        return false;
    }

    // Leaves the scratch board as the last trial left it: a copy of the board with
    // that trial's two kinds exchanged.
    void LeaveScratchAsLastTrial() const {
        if (lastA_[0] < 0) return;
        scratchBoard = board;
        ExchangeOnScratch(lastA_[0], lastA_[1], lastB_[0], lastB_[1]);
    }

private:
    int32_t KeyOf(int cell, GemKind kind) const { return occupied_[cell] ? int32_t(kind) : int32_t(0x10000 + cell); }

    bool IsRunKey(const RunWindow& w) const {
        const int32_t a = key_[w.r1 * kBoardColumns + w.c1];
        return a == key_[w.r2 * kBoardColumns + w.c2] && a == key_[w.r3 * kBoardColumns + w.c3];
    }

    bool AnyRunInWindows() const {
        for (const RunWindow& w : kRunWindows)
            if (IsRunKey(w)) return true;
        return false;
    }

    bool AnyRunThrough(int cell) const {
        const CellWindows& through = kWindowsThrough[cell];
        for (int i = 0; i < through.count; ++i)
            if (IsRunKey(kRunWindows[through.index[i]])) return true;
        return false;
    }

    bool Trial(int c1, int r1, int c2, int r2) {
        lastA_[0] = c1, lastA_[1] = r1, lastB_[0] = c2, lastB_[1] = r2;
        const int a = r1 * kBoardColumns + c1;
        const int b = r2 * kBoardColumns + c2;
        // A border cell against itself: the board as it stands.
        if (a == b) return boardHasRun_;
        // Only kinds change places; each cell keeps its own occupancy.
        key_[a] = KeyOf(a, kind_[b]);
        key_[b] = KeyOf(b, kind_[a]);
        const bool run = boardHasRun_ ? AnyRunInWindows() : (AnyRunThrough(a) || AnyRunThrough(b));
        key_[a] = KeyOf(a, kind_[a]);
        key_[b] = KeyOf(b, kind_[b]);
        return run;
    }

    GemKind kind_[kBoardCells];
    bool occupied_[kBoardCells];
    int32_t key_[kBoardCells];
    bool boardHasRun_;
    int lastA_[2] = {-1, -1};
    int lastB_[2] = {-1, -1};
};

// The first cell with a move in column order, from column firstColumn and row
// firstRow of every column on; false when there is none.
bool FindMove(MoveFinder& finder, int firstColumn, int firstRow, int& column, int& row) {
    for (int c = firstColumn; c < kBoardColumns; ++c) {
        for (int r = firstRow; r < kBoardRows; ++r) {
            if (finder.CellHasMove(c, r)) {
                column = c;
                row = r;
                return true;
            }
        }
    }
    return false;
}
}  // namespace

void ExchangeOnScratch(int c1, int r1, int c2, int r2) {
    std::swap(scratchBoard.At(c1, r1).kind, scratchBoard.At(c2, r2).kind);
}

bool ScratchHasRun() {
    for (const RunWindow& w : kRunWindows)
        if (IsScratchRun(w.c1, w.r1, w.c2, w.r2, w.c3, w.r3)) return true;
    return false;
}

bool CellHasMove(int column, int row) {
    MoveFinder finder;
    const bool move = finder.CellHasMove(column, row);
    finder.LeaveScratchAsLastTrial();
    return move;
}

bool AnyMovePossible() {
    MoveFinder finder;
    int column, row;
    const bool move = FindMove(finder, 0, 0, column, row);
    finder.LeaveScratchAsLastTrial();
    return move;
}

void ShowHint() {
    if (PlayState::gameOver) return;
    const int c0 = Random() % kBoardColumns;
    const int r0 = Random() % kBoardRows;
    MoveFinder finder;
    int column, row;
    // The first pass skips the rows above r0 in every column; the second wraps to the start.
    const bool found = FindMove(finder, c0, r0, column, row) || FindMove(finder, 0, 0, column, row);
    finder.LeaveScratchAsLastTrial();
    // Only the speed: a gem already pulsing goes on from its phase.
    if (found) board.At(column, row).pulseSpeed = kHintPulseRadiansPerFrame;
}
