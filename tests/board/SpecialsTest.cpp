// Special gems going off: the cells they clear, their points, their sounds, and
// chains that unfold depth first.
#include "tests/board/BoardTestSupport.h"

#include "board/Random.h"
#include "common/PlayState.h"

namespace boardtest {
namespace {

using SpecialsTest = BoardTest;

// A special to set on the board before the blow, on top of the gem the layout already gives that
// cell.
struct Mark {
    int column, row;
    SpecialKind special;
};

struct BlastCase {
    const char* name;
    std::vector<Mark> marks;  // the first is the cell cleared
    int32_t multiplier;
    int vanishing;
    uint32_t points;
    int bombSounds, thunderSounds;
};

// The points follow from the rows: a bomb pays 109 however many cells it finds, 4 in the corner or
// 9 inside. A line zapper pays 100 plus its cells times the multiplier, so 100 + 12 = 112, and 100
// + 12 x 100 = 1300. A cross pays 200 plus 20 cells, counting the crossing twice, though only 12 +
// 8 - 1 = 19 vanish.
const BlastCase kBlastCases[] = {
    {"corner bomb", {{0, 0, SpecialKind::Bomb}}, 1, 4, 109, 1, 0},
    {"bomb inside", {{5, 4, SpecialKind::Bomb}}, 1, 9, 109, 1, 0},
    {"row zapper", {{4, 2, SpecialKind::Horizontal}}, 1, 12, 112, 0, 1},
    {"row zapper, million race", {{4, 2, SpecialKind::Horizontal}}, 100, 12, 1300, 0, 1},
    {"column zapper", {{4, 2, SpecialKind::Vertical}}, 1, 8, 108, 0, 1},
    {"cross zapper", {{5, 3, SpecialKind::Cross}}, 1, 19, 220, 0, 1},
    {"cross zapper, million race", {{5, 3, SpecialKind::Cross}}, 100, 19, 2200, 0, 1},
    {"two row zappers in one row: both pay",
     {{4, 2, SpecialKind::Horizontal}, {9, 2, SpecialKind::Horizontal}},
     1,
     12,
     224,
     0,
     2},
    {"row zapper sets off a column zapper",
     {{4, 2, SpecialKind::Horizontal}, {8, 2, SpecialKind::Vertical}},
     1,
     19,
     220,
     0,
     2},
    {"inert", {{4, 2, SpecialKind::Inert}}, 1, 1, 0, 0, 0},
    {"plain", {{4, 2, SpecialKind::None}}, 1, 1, 0, 0, 0},
};

TEST_F(SpecialsTest, WhatEachSpecialClearsAndScores) {
    for (const BlastCase& test : kBlastCases) {
        SCOPED_TRACE(test.name);
        SetBoard(kNoMoveRows);
        for (const Mark& mark : test.marks) board.At(mark.column, mark.row).special = mark.special;
        PlayState::scoreMultiplier = test.multiplier;
        PlayState::score = 0;
        // The sounds are compared as differences, so those of earlier cases do not count.
        const int bombs = PlayCount(SoundId::Bomb), thunders = PlayCount(SoundId::Thunder);
        // Only the first mark is cleared by hand; a second one has to be set off by the blast.
        ClearCell(test.marks[0].column, test.marks[0].row);
        EXPECT_EQ(VanishingCount(), test.vanishing);
        EXPECT_EQ(PlayState::score, test.points);
        EXPECT_EQ(PlayCount(SoundId::Bomb), bombs + test.bombSounds);
        EXPECT_EQ(PlayCount(SoundId::Thunder), thunders + test.thunderSounds);
        if (test.bombSounds + test.thunderSounds > 0) {
            EXPECT_EQ(Sounds().back().volume, 50);
        }
    }
}

TEST_F(SpecialsTest, ARowZapperInARunClearsItsRow) {
    Rows rows = kNoMoveRows;
    // The three 5s stand in columns 4 to 6, so the zapper at column 5 is the middle of the run.
    rows[3] = "340155501234";
    SetBoard(rows);
    board.At(5, 3).special = SpecialKind::Horizontal;
    ClearRuns();
    // The run lies inside the swept row, so its three cells add nothing to the 12.
    EXPECT_EQ(VanishingCount(), 12);
    for (int c = 0; c < kBoardColumns; ++c) EXPECT_EQ(board.At(c, 3).scaleRate, -0.025f);
    // The zapper's points come during the search, the run's after it.
    EXPECT_EQ(PlayState::score, 100u + 12u + 5u);
}

// A row zapper at the left of row 4 sweeps into a bomb at (5,4), whose block holds
// a question mark at (6,3); a second question mark waits at (9,4). Depth first, the
// block's question mark draws first.
TEST_F(SpecialsTest, ABombSweptByARowZapperGoesOffBeforeTheSweepGoesOn) {
    // Looks for a seed whose first draw is 0 (no special) and whose second is 3 (a column zapper).
    // With different values, the board shows which question mark drew first.
    uint32_t seed = 1;
    for (;; ++seed) {
        SeedRandom(seed);
        const int first = Random() % 5;
        const int second = Random() % 5;
        if (first == 0 && second == 3) break;
    }
    SetBoard(kNoMoveRows);
    board.At(0, 4).special = SpecialKind::Horizontal;
    board.At(5, 4).special = SpecialKind::Bomb;
    board.At(6, 3).special = SpecialKind::Question;
    board.At(9, 4).special = SpecialKind::Question;
    // Seeded again just before the clear, so that the two draws found above are the next ones
    // made.
    SeedRandom(seed);
    ClearCell(0, 4);
    EXPECT_EQ(board.At(6, 3).special, SpecialKind::None);
    EXPECT_EQ(board.At(9, 4).special, SpecialKind::Vertical);
    for (int r = 0; r < kBoardRows; ++r) EXPECT_EQ(board.At(9, r).scaleRate, -0.025f) << r;
    // Column 6 stays: had the question mark at (6,3) drawn second, it would have become the column
    // zapper.
    EXPECT_EQ(board.At(6, 0).scaleRate, 0.0f);
    // The row gives 12 cells, the bomb 9 less the 3 in that row, the column 8 less the 1 in that
    // row.
    EXPECT_EQ(VanishingCount(), 12 + 6 + 7);
    EXPECT_EQ(PlayState::score, 112u + 109u + 108u);
}

TEST_F(SpecialsTest, AQuestionMarkDrawsItsValueWhenCleared) {
    // Cells cleared at (5,4) by each value the question mark can become.
    const int vanishingFor[5] = {1, 9, 12, 8, 19};
    // The value doubles as the index of the expected count and as the number of the SpecialKind.
    for (int value = 0; value < 5; ++value) {
        SCOPED_TRACE(value);
        uint32_t seed = 1;
        for (;; ++seed) {
            SeedRandom(seed);
            if (Random() % 5 == value) break;
        }
        SetBoard(kNoMoveRows);
        board.At(5, 4).special = SpecialKind::Question;
        EXPECT_EQ(DrawsMadeBy(seed, [] { ClearCell(5, 4); }), 1);
        EXPECT_EQ(static_cast<int>(board.At(5, 4).special), value);
        // Clearing only starts the shrinking: the scale is still full and the negative rate will
        // bring it down.
        EXPECT_EQ(board.At(5, 4).scale, 1.0f);
        EXPECT_EQ(board.At(5, 4).scaleRate, -0.025f);
        EXPECT_EQ(VanishingCount(), vanishingFor[value]);
    }
}

}  // namespace
}  // namespace boardtest
