// New boards: full, still, without runs, dealt column by column from the seed.
#include "tests/board/BoardTestSupport.h"

#include <set>

#include "board/Random.h"
#include "common/PlayState.h"
#include "common/Prefs.h"

namespace boardtest {
namespace {

using NewBoardTest = BoardTest;

// Difficulty 0, 1 and 2 deal 5, 6 and 7 kinds, numbered from 0.
TEST_F(NewBoardTest, FullStillAndWithoutRunsAtEveryDifficulty) {
    for (int difficulty = 0; difficulty <= 2; ++difficulty) {
        Prefs::difficulty = difficulty;
        // Gathered over all 40 seeds of a difficulty, since a single board need not hold every
        // kind.
        std::set<int> kindsSeen;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " seed " << seed);
            SeedRandom(seed);
            NewBoard(true);
            int pulsing = 0;
            for (const Cell& cell : board.cells) {
                EXPECT_TRUE(cell.occupied);
                EXPECT_EQ(cell.scale, 1.0f);
                EXPECT_EQ(cell.scaleRate, 0.0f);
                EXPECT_EQ(cell.special, SpecialKind::None);
                EXPECT_FALSE(cell.selected || cell.exchanging);
                EXPECT_EQ(cell.fallOffset, 0.0f);
                EXPECT_EQ(cell.pulsePhase, 0.0f);
                EXPECT_GE(cell.kind, 0);
                EXPECT_LT(cell.kind, difficulty + 5);
                kindsSeen.insert(cell.kind);
                // A new board comes with a free hint, so one gem already pulses at the hint's
                // speed. A board that happens to have no move has nothing to pulse.
                if (cell.pulseSpeed != 0.0f) {
                    EXPECT_EQ(cell.pulseSpeed, 0.1f);
                    ++pulsing;
                }
            }
            EXPECT_FALSE(BoardHasRun()) << BoardText();
            EXPECT_EQ(pulsing, AnyMovePossible() ? 1 : 0);
        }
        EXPECT_EQ(kindsSeen.size(), size_t(difficulty + 5));
    }
}

// The deal draws 96 numbers column by column, each broken run one more (kinds 0..4
// at every difficulty), and the free hint two. One event is handled before every
// run search, so the pumps tell how many runs were broken.
TEST_F(NewBoardTest, DrawsOfTheDealTheBreaksAndTheHint) {
    for (int difficulty = 0; difficulty <= 2; ++difficulty) {
        Prefs::difficulty = difficulty;
        const int kinds = difficulty + 5;
        for (uint32_t seed = 100; seed < 130; ++seed) {
            SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " seed " << seed);
            int pumps = 0;
            Headless::SetPumpHook([&] { ++pumps; });
            const int draws = DrawsMadeBy(seed, [] { NewBoard(true); });
            Headless::SetPumpHook(nullptr);
            ASSERT_GE(pumps, 1);
            // The last search finds no run and breaks nothing, so there is one pump more than
            // there are broken runs. Three pumps mean two breaks and 96 + 2 + 2 = 100 draws.
            const int broken = pumps - 1;
            EXPECT_EQ(draws, 96 + broken + 2);

            // Deals again from the same seed, in the same column by column order. The breaks draw
            // only after all 96 gems are dealt, so these numbers are the kinds the cells had at
            // first.
            SeedRandom(seed);
            int replaced = 0;
            for (int c = 0; c < kBoardColumns; ++c) {
                for (int r = 0; r < kBoardRows; ++r) {
                    const GemKind dealt = static_cast<GemKind>(Random() % kinds);
                    const GemKind now = board.At(c, r).kind;
                    // A replacement can draw the kind that was there before, and one cell can be
                    // replaced twice. Both go unseen here, so the cells found changed may be fewer
                    // than the breaks but not more.
                    if (now == dealt) continue;
                    ++replaced;
                    EXPECT_LT(now, 5) << "replacement at " << c << "," << r;
                }
            }
            EXPECT_LE(replaced, broken);
        }
    }
}

// Every field starts at a value that the call should change or keep, so an untouched one is
// noticed. Both calls clear the leave request, the entered name and the fade; only a new game
// clears the score and gameOver.
TEST_F(NewBoardTest, ANewGameResetsTheScoreARedealKeepsIt) {
    struct Case {
        bool newGame;
        uint32_t scoreAfter;
    };
    for (const Case& test : {Case{true, 0}, Case{false, 777}}) {
        PlayState::score = 777;
        PlayState::gameOver = true;
        PlayState::leaveRequested = true;
        PlayState::nameEntered = true;
        PlayState::overlayFade = 0.5f;
        NewBoard(test.newGame);
        EXPECT_EQ(PlayState::score, test.scoreAfter);
        EXPECT_EQ(PlayState::gameOver, !test.newGame);
        EXPECT_FALSE(PlayState::leaveRequested);
        EXPECT_FALSE(PlayState::nameEntered);
        EXPECT_EQ(PlayState::overlayFade, 0.0f);
    }
}

TEST_F(NewBoardTest, MotionTests) {
    SetBoard(kNoMoveRows);
    EXPECT_FALSE(IsTopRowAppearing() || IsBoardMoving() || IsAnyGemResizing() || IsAnyGemFalling());

    // An empty cell's leftovers count for nothing.
    Cell& empty = board.At(4, 5);
    empty.occupied = false;
    empty.fallOffset = 14.0f;
    empty.scale = 0.5f;
    empty.stepX = 7;
    EXPECT_FALSE(IsAnyGemFalling() || IsBoardMoving() || IsAnyGemResizing());

    // The same kind of offset on an occupied cell does count, both as falling and as moving.
    board.At(2, 6).fallOffset = 7.0f;
    EXPECT_TRUE(IsAnyGemFalling());
    EXPECT_TRUE(IsBoardMoving());
    // A gem growing into the top row holds the moving test false, empty or not.
    board.At(9, 0).occupied = false;
    board.At(9, 0).scaleRate = 0.1f;
    EXPECT_TRUE(IsTopRowAppearing());
    EXPECT_FALSE(IsBoardMoving());
    // The gem at (2,6) is still falling although the moving test now says false. Code that waits
    // for the board to rest therefore has to ask about the top row as well.
    EXPECT_TRUE(IsAnyGemFalling());
}

TEST_F(NewBoardTest, LinesOfFourAndFiveHoldSeveralRuns) {
    struct Case {
        const char* row;
        int runs;
    };
    for (const Case& test : {Case{"333301234012", 2}, Case{"111110234012", 3}, Case{"012340123401", 0}}) {
        Rows rows = kNoMoveRows;
        rows[4] = test.row;
        SetBoard(rows);
        int found = 0;
        // Slides a window of three along the row, with starts 0 to 9. A line of n equal gems holds
        // n - 2 runs: 3333 matches at starts 0 and 1, 11111 at 0, 1 and 2.
        for (int c = 0; c + 2 < kBoardColumns; ++c) found += IsRun(c, 4, c + 1, 4, c + 2, 4);
        EXPECT_EQ(found, test.runs) << test.row;
    }
}

}  // namespace
}  // namespace boardtest
