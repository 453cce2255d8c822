// The 12 x 8 board and its cells, and the four calls the rest of the game makes:
// deal a board, run its rules once a frame, run the button bar alone (while
// paused), draw it. The rules themselves are in BoardLocal.h.
//
// The road of one move, one step of RunBoardRules a frame each:
// 1. Press: HandleBoardInput takes a press only while the game is not over and the
//    board is at rest (no top-row gem growing in, nothing moving, nothing resizing);
//    a board at rest without moves is re-dealt first (not when relaxed). The press
//    toggles its cell's pick (so do a drag's release on a neighbour, and Space,
//    Return or an arrow key from the keyboard's cursor, BoardKeys.cpp); with two picks TryExchange tries them: outside relaxed
//    mode the exchange must make a run on the scratch board (TrialExchange), and
//    only neighbours start to move.
// 2. Exchange: StepExchange slides the pair 7 px a frame, holding while the top row
//    grows in or a gem falls; after 6 frames their kinds and specials swap.
// 3. Clear: ClearRuns, on a board at rest, starts every cell of every run vanishing
//    (ClearCell, which also fires its special) and scores the search.
// 4. Vanish: AnimateCells shrinks each cleared gem by 0.025 a frame; at 0 its cell is
//    empty (41 frames).
// 5. Fall: StepFalling moves each gem over an empty cell down 7 px a frame, one cell
//    in 6 frames, and only full-size gems fall.
// 6. Refill: RefillTopRow, while nothing moves, deals new gems into the empty
//    top-row cells; they grow in by 0.1 a frame.
// 7. Next search: at rest again, ClearRuns searches again (a cascade scores again);
//    with no run left, HandleBoardInput waits for the next press.
#pragma once

#include <cstdint>

#include "common/GemKinds.h"

// The mark a gem may carry, and what it does when the gem is cleared.
enum class SpecialKind : int32_t {
    None = 0,        // plain gem
    Bomb = 1,        // clears the 3 x 3 block around it
    Horizontal = 2,  // clears its row
    Vertical = 3,    // clears its column
    Cross = 4,       // clears its column, then its row
    Inert = 5,       // looks and acts as a plain gem
    Question = 6,    // becomes 0..4 when cleared
};

// One cell of the board and the gem in it, with the gem's motion.
struct Cell {
    GemKind kind;   // the gem's colour
    float offsetX;  // pixels, drawn displacement while exchanging
    float offsetY;
    float fallOffset;  // pixels, 0..42 while falling into the cell below
    int16_t stepX;     // pixels per frame added to offsetX while exchanging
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

constexpr int kBoardColumns = 12;                        // cells across
constexpr int kBoardRows = 8;                            // cells down; row 0 is the top
constexpr int kBoardCells = kBoardColumns * kBoardRows;  // 96
constexpr int kBoardLeftPx = 71;                         // screen x of column 0
constexpr int kBoardTopPx = 90;                          // screen y of row 0
constexpr int kCellPitchPx = 42;                         // cell size, exchange distance and fall step

// The whole board; At() reads it by column and row.
struct Board {
    Cell cells[kBoardCells];  // index = row * 12 + column

    Cell& At(int column, int row) { return cells[row * kBoardColumns + column]; }
    const Cell& At(int column, int row) const { return cells[row * kBoardColumns + column]; }
};

extern Board board;  // the board in play

// Deals a board without runs at the difficulty's gem kinds and starts its free hint;
// clears the leave request and the game-over overlay, and with newGame also the
// score and the mode's clock.
void NewBoard(bool newGame);
// Every rule of the board once, in the frame's fixed order: the clockwork, the
// player's presses, the search for runs and the button bar.
void RunBoardRules();
// The bar under the board alone: hover, new game, hint, leave (also while paused).
void UpdateButtonBar();
// The board's gems, specials, selection and hint pulse, at the board's place.
void DrawBoard();
