// Keyboard play: the arrows move a cursor over the board, Space or Return picks the
// gem under it as a click would, and an arrow while one gem is picked exchanges it
// with that neighbour. The first key only shows the cursor; moving the mouse hides it.
#include <algorithm>
#include <iterator>

#include "board/Board.h"
#include "board/BoardLocal.h"
#include "board/PlayKeys.h"
#include "kit/KControls.h"
#include "common/PlayState.h"

BoardCursor boardCursor;

namespace {
// A held arrow moves the cursor again after this many frames, then every few frames.
constexpr int kRepeatDelayFrames = 15;
constexpr int kRepeatEveryFrames = 4;

struct Direction {
    uint8_t key;
    int dc, dr;
};
constexpr Direction kDirections[] = {
    {PlayKeys::kCursorLeft, -1, 0},
    {PlayKeys::kCursorUp, 0, -1},
    {PlayKeys::kCursorDown, 0, 1},
    {PlayKeys::kCursorRight, 1, 0},
};
constexpr uint8_t kPickKeys[] = {PlayKeys::kPick, PlayKeys::kPickToo};

// Frames each key has been held in a row, 0 while it is up.
int arrowFrames[std::size(kDirections)] = {};
int pickFrames[std::size(kPickKeys)] = {};

bool pointerKnown = false;
int pointerX = 0, pointerY = 0;

int HoldFor(int& frames, uint8_t key) {
    frames = KControls::IsKeyDown(key) ? frames + 1 : 0;
    return frames;
}

bool Repeats(int frames) {
    return frames == 1 || (frames >= kRepeatDelayFrames && (frames - kRepeatDelayFrames) % kRepeatEveryFrames == 0);
}

void HideOnPointerMove() {
    const int x = KControls::GetMouseX();
    const int y = KControls::GetMouseY();
    if (pointerKnown && (x != pointerX || y != pointerY)) boardCursor.shown = false;
    pointerKnown = true;
    pointerX = x;
    pointerY = y;
}

// The cursor comes up on the one picked gem, else under the pointer, else where it was.
void ShowCursor() {
    int c = -1, r = -1;
    if (OnlySelectedCell(c, r) || CellAtPoint(pointerX, pointerY, c, r)) {
        boardCursor.column = c;
        boardCursor.row = r;
    }
    boardCursor.shown = true;
}

bool OnBoard(int c, int r) { return c >= 0 && c < kBoardColumns && r >= 0 && r < kBoardRows; }
}  // namespace

void HandleBoardKeys(bool takesPicks) {
    HideOnPointerMove();
    if (PlayState::gameOver) {
        // The name entry has the keys: none is even read here, since a press is held for
        // the first poll that sees it and Space and Return are the entry's too.
        boardCursor.shown = false;
        std::fill(std::begin(arrowFrames), std::end(arrowFrames), 0);
        std::fill(std::begin(pickFrames), std::end(pickFrames), 0);
        return;
    }
    // Every key is followed in every frame, so a press is new only once.
    int arrowHeld[std::size(kDirections)];
    for (size_t i = 0; i < std::size(kDirections); ++i) arrowHeld[i] = HoldFor(arrowFrames[i], kDirections[i].key);
    bool pick = false;
    for (size_t i = 0; i < std::size(kPickKeys); ++i) pick |= HoldFor(pickFrames[i], kPickKeys[i]) == 1;
    for (size_t i = 0; i < std::size(kDirections); ++i) {
        if (!Repeats(arrowHeld[i])) continue;
        const Direction& d = kDirections[i];
        int c = -1, r = -1;
        if (takesPicks && arrowHeld[i] == 1 && OnlySelectedCell(c, r)) {
            // The picked gem and its neighbour, as two clicks; off the edge, nothing.
            if (!OnBoard(c + d.dc, r + d.dr)) continue;
            boardCursor = {c + d.dc, r + d.dr, true};
            PickCell(c + d.dc, r + d.dr);
            takesPicks = false;
            continue;
        }
        if (!boardCursor.shown) {
            ShowCursor();
            continue;
        }
        boardCursor.column = std::clamp(boardCursor.column + d.dc, 0, kBoardColumns - 1);
        boardCursor.row = std::clamp(boardCursor.row + d.dr, 0, kBoardRows - 1);
    }
    if (!pick) return;
    if (!boardCursor.shown) {
        ShowCursor();
    } else if (takesPicks) {
        PickCell(boardCursor.column, boardCursor.row);
    }
}
