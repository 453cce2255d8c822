// The board's clockwork, run once per frame: growing and vanishing gems, the hint
// pulse, falls, refills of the top row, and the search that clears and scores runs.
#include "board/Board.h"

#include "board/BoardLocal.h"
#include "board/Random.h"
#include "common/PlayState.h"
#include "common/SoundSet.h"

namespace {
// Points of one search by the number of run windows it found (4 or more: the last).
constexpr uint32_t kSearchPoints[] = {0, 5, 40, 320, 640};
constexpr int kSearchPointsLast = 4;
}  // namespace

void AnimateCells() {
    for (int r = 0; r < kBoardRows; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            Cell& cell = board.At(c, r);
            if (cell.pulseSpeed > 0.0f) {
                cell.pulsePhase = cell.pulsePhase + cell.pulseSpeed;
                if (cell.pulsePhase > kPulseEndRadians) {
                    cell.pulsePhase = 0.0f;
                    cell.pulseSpeed = 0.0f;
                }
            }
            // An empty cell keeps its last gem's scale with rate 0: it must not come back.
            if (cell.scaleRate != 0.0f) {
                cell.scale = cell.scale + cell.scaleRate;
                if (cell.scale <= 0.0f) {
                    cell.scale = 0.0f;
                    cell.occupied = false;
                    cell.scaleRate = 0.0f;
                }
                if (cell.scale >= 1.0f) {
                    cell.scale = 1.0f;
                    cell.occupied = true;
                    cell.scaleRate = 0.0f;
                }
            }
        }
    }
}

void StepFalling() {
    // Bottom-up, so a gem that has just entered a cell moves on only next frame.
    for (int r = kBoardRows - 1; r >= 1; --r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            Cell& lower = board.At(c, r);
            Cell& upper = board.At(c, r - 1);
            // Growing and vanishing gems stay put; an empty upper cell passes its emptiness down.
            if (lower.occupied || upper.scale != 1.0f) continue;
            upper.fallOffset = upper.fallOffset + kFallPixelsPerFrame;
            if (upper.fallOffset < kCellPitchPixels) continue;
            lower.scale = 1.0f;
            lower.fallOffset = 0.0f;
            lower.kind = upper.kind;
            lower.occupied = upper.occupied;
            lower.special = upper.special;
            upper.occupied = false;
            upper.fallOffset = 0.0f;
            // A hint gem stops pulsing once it has fallen.
            lower.pulsePhase = 0.0f;
            lower.pulseSpeed = 0.0f;
        }
    }
}

void RefillTopRow() {
    if (IsBoardMoving()) return;
    const int kinds = DealtKindCount();
    for (int c = 0; c < kBoardColumns; ++c) {
        Cell& cell = board.At(c, 0);
        if (cell.occupied) continue;
        cell.offsetX = cell.offsetY = 0.0f;
        cell.stepX = cell.stepY = 0;
        cell.fallOffset = 0.0f;
        cell.kind = static_cast<GemKind>(Random() % kinds);
        cell.occupied = true;
        cell.scale = 0.0f;
        cell.scaleRate = kGrowthRatePerFrame;
        cell.selected = false;
        cell.pulsePhase = 0.0f;
        cell.pulseSpeed = 0.0f;
        if (Random() % kSpecialChanceDraws == kSpecialChanceHit)
            cell.special = static_cast<SpecialKind>(Random() % kSpecialKindCount);
        else
            cell.special = SpecialKind::None;
    }
}

void ClearCell(int column, int row) {
    if (column < 0 || column >= kBoardColumns || row < 0 || row >= kBoardRows) return;
    Cell& cell = board.At(column, row);
    // Already vanishing: each gem is cleared, and each special fires, once.
    if (cell.scaleRate != 0.0f) return;
    cell.scale = 1.0f;
    cell.scaleRate = kVanishRatePerFrame;
    GoOffSpecial(column, row);
}

void ClearRuns() {
    if (!IsBoardAtRest()) return;
    int windows = 0;
    // Cleared cells keep kind and occupied while they vanish, so overlapping windows still count.
    for (const RunWindow& w : kRunWindows) {
        if (!IsRun(w.c1, w.r1, w.c2, w.r2, w.c3, w.r3)) continue;
        if (!IsSoundPlaying(SoundId::Good)) PlaySound(SoundId::Good, SoundLevel::Full);
        ClearCell(w.c1, w.r1);
        ClearCell(w.c2, w.r2);
        ClearCell(w.c3, w.r3);
        ++windows;
    }
    const int row = windows < kSearchPointsLast ? windows : kSearchPointsLast;
    PlayState::score += kSearchPoints[row] * static_cast<uint32_t>(PlayState::scoreMultiplier);
}

void RunBoardRules() {
    AnimateCells();
    StepFalling();
    RefillTopRow();
    StepExchange();
    HandleBoardInput();
    ClearRuns();
    UpdateButtonBar();
}
