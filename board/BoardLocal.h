// What the board's own source files and its tests share: every rule of play, the
// rule constants, the table of the 152 run windows and the helpers between the files.
#pragma once

#include <array>
#include <cstdint>

#include "board/Board.h"

extern Board scratchBoard;  // copy for trial exchanges

// --- Model and new boards -------------------------------------------------------
bool BreakFirstRun();  // replaces the middle gem of the first run found
bool IsRun(int c1, int r1, int c2, int r2, int c3, int r3);
bool IsScratchRun(int c1, int r1, int c2, int r2, int c3, int r3);
bool IsTopRowAppearing();
bool IsAnyGemResizing();
bool IsBoardMoving();
bool IsAnyGemFalling();

// --- Clockwork, once per frame in this order (RunBoardRules) ---------------------
void AnimateCells();      // scale and hint pulse of every cell
void StepFalling();       // every fall by one frame
void RefillTopRow();      // new gems into empty top-row cells when nothing moves
void StepExchange();      // the running exchange by one frame
void HandleBoardInput();  // the player's presses on the board
void ClearRuns();         // on a board at rest: clears and scores all runs
// ... then UpdateButtonBar (Board.h).

void ClearCell(int column, int row);  // starts a cell vanishing and fires its special

// --- Exchange ---------------------------------------------------------------------
void TryExchange();
bool TrialExchange(int c1, int r1, int c2, int r2);

// --- Keyboard play ---------------------------------------------------------------
// The cursor the arrow keys move over the board; shown from the first key, hidden
// when the mouse moves.
struct BoardCursor {
    int column = 5, row = 3;
    bool shown = false;
};
extern BoardCursor boardCursor;
// Arrows, Space and Return, once a frame from HandleBoardInput; takesPicks tells
// whether the board is at rest and takes picks in this frame.
void HandleBoardKeys(bool takesPicks);
// Picks or drops a gem as a click on it does: click sound, then TryExchange.
void PickCell(int column, int row);
// The cell whose hit box holds the screen point.
bool CellAtPoint(int x, int y, int& column, int& row);
// Exactly one gem is picked, and where.
bool OnlySelectedCell(int& column, int& row);

// --- Moves and hints ----------------------------------------------------------------
void ExchangeOnScratch(int c1, int r1, int c2, int r2);
bool ScratchHasRun();
bool CellHasMove(int column, int row);
bool AnyMovePossible();
void ShowHint();

// --- Specials --------------------------------------------------------------------------
// A bomb clears the 3 x 3 block, Horizontal the row, Vertical the column; other kinds
// fire nothing.
void FireSpecial(SpecialKind blast, int column, int row);

// --- Rule constants --------------------------------------------------------------------
inline constexpr float kGrowthRatePerFrame = 0.1f;              // a new gem: 10 frames from 0 to 1
inline constexpr float kVanishRatePerFrame = -0.025f;           // a cleared gem: empty on the 41st frame
inline constexpr float kFallPixelsPerFrame = 7.0f;              // one cell in 6 frames
inline constexpr float kCellPitchPixels = float(kCellPitchPx);  // a falling gem passes down at this offset
inline constexpr float kPulseEndRadians = 25.12f;               // 252 frames of hint pulse
inline constexpr float kHintPulseRadiansPerFrame = 0.1f;
inline constexpr int kExchangePixelsPerFrame = 7;  // 6 frames per exchange
inline constexpr int kBreakingKindCount = 5;       // run-breaking replacements: kinds 0..4
inline constexpr int kSpecialChanceDraws = 15;     // rand() % 15 == 5 gives a special draw
inline constexpr int kSpecialChanceHit = 5;
inline constexpr int kSpecialKindCount = 7;           // a special draw: rand() % 7
inline constexpr int kQuestionOutcomeCount = 5;       // a question mark becomes 0..4
inline constexpr uint32_t kHintCostPoints = 50;       // times the score multiplier
inline constexpr uint32_t kRedealBonusPoints = 1000;  // not multiplied

// --- The run windows, in scan order ---------------------------------------------------------
struct RunWindow {
    int8_t c1, r1, c2, r2, c3, r3;
};
inline constexpr int kHorizontalWindowCount = kBoardRows * (kBoardColumns - 2);                    // 80
inline constexpr int kRunWindowCount = kHorizontalWindowCount + (kBoardRows - 2) * kBoardColumns;  // 152

// Rows of horizontal windows first, then vertical windows row by row.
inline constexpr std::array<RunWindow, kRunWindowCount> kRunWindows = [] {
    std::array<RunWindow, kRunWindowCount> windows{};
    int n = 0;
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c < kBoardColumns - 2; ++c)
            windows[n++] = {int8_t(c), int8_t(r), int8_t(c + 1), int8_t(r), int8_t(c + 2), int8_t(r)};
    for (int r = 0; r < kBoardRows - 2; ++r)
        for (int c = 0; c < kBoardColumns; ++c)
            windows[n++] = {int8_t(c), int8_t(r), int8_t(c), int8_t(r + 1), int8_t(c), int8_t(r + 2)};
    return windows;
}();

// --- Shared between the board's files --------------------------------------------------------
// Sets off the special of a cell that has just started vanishing.
void GoOffSpecial(int column, int row);
// No gem growing in on the top row, moving or resizing: the board takes presses and clears runs.
bool IsBoardAtRest();
// Number of gem kinds dealt at the current difficulty.
int DealtKindCount();
// A board at rest without moves is replaced, with the bonus and the banner.
void RedealBoard();
