// The board in play, its scratch copy, the run tests, the motion tests and the
// dealing of a new board.
#include "board/Board.h"

#include "board/BoardLocal.h"
#include "board/Random.h"
#include "kit/KScreen.h"
#include "common/Banner.h"
#include "common/PlayState.h"
#include "common/Prefs.h"
#include "common/SoundSet.h"

Board board;
Board scratchBoard;

namespace {
bool IsRunOn(const Board& b, int c1, int r1, int c2, int r2, int c3, int r3) {
    const Cell& a = b.At(c1, r1);
    const Cell& m = b.At(c2, r2);
    const Cell& z = b.At(c3, r3);
    return a.occupied && m.occupied && z.occupied && a.kind == m.kind && m.kind == z.kind;
}
}  // namespace

// The easiest difficulty deals the fewest kinds; each harder one adds a kind, up to all of them.
constexpr int kFewestDealtKinds = kGemKindCount - (kDifficultyCount - 1);  // 5

int DealtKindCount() { return Prefs::difficulty + kFewestDealtKinds; }

bool IsRun(int c1, int r1, int c2, int r2, int c3, int r3) { return IsRunOn(board, c1, r1, c2, r2, c3, r3); }

bool IsScratchRun(int c1, int r1, int c2, int r2, int c3, int r3) {
    return IsRunOn(scratchBoard, c1, r1, c2, r2, c3, r3);
}

bool IsTopRowAppearing() {
    for (int c = 0; c < kBoardColumns; ++c)
        if (board.At(c, 0).scaleRate > 0.0f) return true;
    return false;
}

bool IsAnyGemResizing() {
    for (const Cell& cell : board.cells)
        if (cell.occupied && cell.scale > 0.0f && cell.scale < 1.0f) return true;
    return false;
}

bool IsBoardMoving() {
    // While the top row grows in, the board counts as still so that refills go on.
    if (IsTopRowAppearing()) return false;
    for (const Cell& cell : board.cells)
        if (cell.occupied && (cell.stepX != 0 || cell.stepY != 0 || cell.fallOffset != 0.0f || cell.offsetY != 0.0f))
            return true;
    return false;
}

bool IsBoardAtRest() { return !IsTopRowAppearing() && !IsBoardMoving() && !IsAnyGemResizing(); }

bool IsAnyGemFalling() {
    for (const Cell& cell : board.cells)
        if (cell.occupied && cell.fallOffset != 0.0f) return true;
    return false;
}

bool BreakFirstRun() {
    for (const RunWindow& w : kRunWindows) {
        if (!IsRun(w.c1, w.r1, w.c2, w.r2, w.c3, w.r3)) continue;
        // Always one of the five common kinds, whatever the difficulty.
        board.At(w.c2, w.r2).kind = static_cast<GemKind>(Random() % kBreakingKindCount);
        return true;
    }
    return false;
}

void NewBoard(bool newGame) {
    if (newGame) {
        PlayState::score = 0;
        ResetClock(PlayState::mode);
    }
    PlayState::leaveRequested = false;
    PlayState::nameEntered = false;
    PlayState::overlayFade = 0.0f;

    for (Cell& cell : board.cells) cell = Cell{};
    const int kinds = DealtKindCount();
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            Cell& cell = board.At(c, r);
            cell.kind = static_cast<GemKind>(Random() % kinds);
            cell.scale = 1.0f;
            cell.occupied = true;
        }
    }
    // Keep the window answering while replacements settle.
    do {
        KScreen::ProcessMessages();
    } while (BreakFirstRun());

    ShowHint();
}

void RedealBoard() {
    PlaySound(SoundId::LifeUp, SoundLevel::Full);
    NewBoard(false);
    StartRedealBanner();
    PlayState::score += kRedealBonusPoints;
}
