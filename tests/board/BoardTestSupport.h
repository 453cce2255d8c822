// Shared by the board's tests: a silent sound set for the whole program on the
// headless platform (no display: the drawing's tests open their own), boards
// written as 8 strings of 12 characters, and the play loop's order of operations.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardLocal.h"
#include "kit/platform/headless/Headless.h"
#include "common/SoundSet.h"

namespace boardtest {

// One row per string: '0'..'6' a gem of that kind at rest, '.' an empty cell.
using Rows = std::array<const char*, kBoardRows>;

void SetBoard(const Rows& rows);
std::string BoardText();  // the board in the same notation, rows joined by '\n'

// One frame of the play loop's rules, in the loop's order.
void RunFrame();

// Centre of a cell on the screen.
int CellX(int column);
int CellY(int row);
// Presses and releases the left button over a cell, one frame each.
void Click(int column, int row);

// The random draws that op makes, counted against the generator seeded with seed.
int DrawsMadeBy(uint32_t seed, const std::function<void()>& op);

// The trial of one cell done the plain way: a whole copy of the board for each of
// its four clamped neighbours and a full window scan.
bool PlainCellHasMove(int column, int row);
// Any of the 152 windows of the board is a run.
bool BoardHasRun();
// Cells that have started vanishing.
int VanishingCount();

// A board at rest on which no exchange makes a run (kinds 0..4).
extern const Rows kNoMoveRows;
// The same board with one move: exchanging (2,3) with (3,3) makes the run 555 at
// the left of row 3; (2,3) with (2,6), or with its diagonal (3,2), would make it too.
extern const Rows kOneMoveRows;

// Every test starts from the game's start values, a quiet sound set, the mouse
// up and away from the board, every key up, both press latches clear and the
// keyboard's cursor hidden at its start.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override;
    // The sounds played since SetUp.
    std::vector<Headless::SoundRecord> Sounds() const;
    // How many times the file of a sound was played since SetUp.
    int PlayCount(SoundId id) const;
    // The volume of the last play of a sound since SetUp; -2 when it did not play.
    int LastVolume(SoundId id) const;
    void QuietSounds();  // lets every playing sample end

private:
    size_t soundsAtStart_ = 0;
};

}  // namespace boardtest
