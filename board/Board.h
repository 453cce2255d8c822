// The 12 x 8 board, its cells and every rule of play that works on it.
#pragma once

#include <cstdint>

using GemKind = int16_t;  // 0..6

enum class SpecialKind : int32_t {
    None = 0,        // plain gem
    Bomb = 1,        // clears the 3 x 3 block around it
    Horizontal = 2,  // clears its row
    Vertical = 3,    // clears its column
    Cross = 4,       // clears its column, then its row
    Inert = 5,       // looks and acts as a plain gem
    Question = 6,    // becomes 0..4 when cleared
};

struct Cell {
    GemKind kind;         // the gem's colour
    float offsetX;        // pixels, drawn displacement while exchanging
    float offsetY;
    float fallOffset;     // pixels, 0..42 while falling into the cell below
    int16_t stepX;        // pixels per frame added to offsetX while exchanging
    int16_t stepY;
    float scale;          // 0..1 size and opacity; 1 at rest
    float scaleRate;      // per frame: +0.1 growing, -0.025 vanishing, 0 otherwise
    bool occupied;        // holds a gem
    bool selected;        // picked by the player
    bool exchanging;      // in the running exchange
    float pulsePhase;     // radians of the hint pulse
    float pulseSpeed;     // radians per frame, 0.1 while a hint pulses
    SpecialKind special;  // the gem's special mark
};

constexpr int kBoardColumns = 12;
constexpr int kBoardRows = 8;
constexpr int kBoardCells = kBoardColumns * kBoardRows;
constexpr int kBoardLeftPx = 71;     // screen x of column 0
constexpr int kBoardTopPx = 90;      // screen y of row 0
constexpr int kCellPitchPx = 42;     // cell size, exchange distance and fall step

struct Board {
    Cell cells[kBoardCells];  // index = row * 12 + column

    Cell& At(int column, int row) { return cells[row * kBoardColumns + column]; }
    const Cell& At(int column, int row) const { return cells[row * kBoardColumns + column]; }
};

extern Board board;         // the board in play
extern Board scratchBoard;  // copy for trial exchanges

// --- Model and new boards -------------------------------------------------------
void NewBoard(bool newGame);  // deals a board without runs and starts a free hint
bool BreakFirstRun();         // replaces the middle gem of the first run found
bool IsRun(int c1, int r1, int c2, int r2, int c3, int r3);
bool IsScratchRun(int c1, int r1, int c2, int r2, int c3, int r3);
bool IsTopRowAppearing();
bool IsAnyGemResizing();
bool IsBoardMoving();
bool IsAnyGemFalling();

// --- Clockwork, once per frame in this order ------------------------------------
void AnimateCells();      // scale and hint pulse of every cell
void StepFalling();       // every fall by one frame
void RefillTopRow();      // new gems into empty top-row cells when nothing moves
void StepExchange();      // the running exchange by one frame
void HandleBoardInput();  // the player's presses on the board
void ClearRuns();         // on a board at rest: clears and scores all runs
void UpdateButtonBar();   // the bar under the board: hover, new game, hint, leave
void RunBoardRules();     // all seven above, once, in that order

void ClearCell(int column, int row);  // starts a cell vanishing and fires its special

// --- Exchange ---------------------------------------------------------------------
void TryExchange();
bool TrialExchange(int c1, int r1, int c2, int r2);

// --- Moves and hints ----------------------------------------------------------------
void ExchangeOnScratch(int c1, int r1, int c2, int r2);
bool ScratchHasRun();
bool CellHasMove(int column, int row);
bool AnyMovePossible();
void ShowHint();

// --- Specials --------------------------------------------------------------------------
void FireSpecial(int blast, int column, int row);  // 1 bomb, 2 row, 3 column

// --- Drawing ------------------------------------------------------------------------------
void DrawBoard();
