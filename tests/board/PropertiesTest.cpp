// Whole games by a scripted player who makes only valid exchanges: whatever the
// seed, a board at rest holds no run and no hole, and one seed gives one game.
#include "tests/board/BoardTestSupport.h"

#include <array>
#include <random>

#include "board/Random.h"
#include "common/PlayState.h"
#include "common/Prefs.h"

namespace boardtest {
namespace {

using PropertiesTest = BoardTest;

struct GameResult {
    uint32_t score;
    std::string board;
    int moves;
    bool operator==(const GameResult&) const = default;
};

bool AtRestAndStill() {
    for (const Cell& cell : board.cells)
        if (cell.scaleRate != 0.0f) return false;
    return !IsTopRowAppearing() && !IsBoardMoving() && !IsAnyGemResizing();
}

// One frame, then the properties of a board at rest on which nothing vanishes.
void FrameAndCheck() {
    RunFrame();
    if (!AtRestAndStill()) return;
    ASSERT_FALSE(BoardHasRun()) << BoardText();
    ASSERT_EQ(BoardText().find('.'), std::string::npos) << BoardText();
}

// A press over a cell, then a frame with the button up; true when the press
// started an exchange.
bool ClickAndCheck(int column, int row) {
    Headless::SetMouse(CellX(column), CellY(row));
    Headless::SetMouseButton(true);
    FrameAndCheck();
    const bool started = board.At(column, row).exchanging;
    Headless::SetMouseButton(false);
    FrameAndCheck();
    return started;
}

GameResult PlayGame(uint32_t seed, int moves) {
    SeedRandom(seed);
    NewBoard(true);
    std::mt19937 player(seed);
    GameResult result{0, "", 0};
    int accepted = 0;
    for (int frame = 0; frame < 40000 && result.moves < moves; ++frame) {
        if (!AtRestAndStill()) {
            FrameAndCheck();
            continue;
        }
        // Every exchange with the right or lower neighbour that makes a run.
        std::vector<std::array<int, 4>> valid;
        for (int c = 0; c < kBoardColumns; ++c) {
            for (int r = 0; r < kBoardRows; ++r) {
                for (const auto& [c2, r2] : {std::pair{c + 1, r}, std::pair{c, r + 1}}) {
                    if (c2 >= kBoardColumns || r2 >= kBoardRows) continue;
                    scratchBoard = board;
                    ExchangeOnScratch(c, r, c2, r2);
                    if (ScratchHasRun()) valid.push_back({c, r, c2, r2});
                }
            }
        }
        if (valid.empty()) {
            FrameAndCheck();  // the board is re-dealt
            continue;
        }
        // Like a player's hand, the button is seen up on the still board before a move.
        FrameAndCheck();
        const auto& move = valid[player() % valid.size()];
        EXPECT_FALSE(ClickAndCheck(move[0], move[1]));
        accepted += ClickAndCheck(move[2], move[3]);
        ++result.moves;
    }
    EXPECT_EQ(accepted, result.moves);
    result.score = PlayState::score;
    result.board = BoardText();
    return result;
}

TEST_F(PropertiesTest, LongGamesKeepTheBoardWholeAndRepeatFromTheSeed) {
    for (int difficulty = 0; difficulty <= 2; ++difficulty) {
        Prefs::difficulty = difficulty;
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " seed " << seed);
            const GameResult first = PlayGame(seed * 7919, 30);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(first.moves, 30);
            // Each move makes at least one run of three.
            EXPECT_GE(first.score, 30u * 5u);
            EXPECT_EQ(PlayGame(seed * 7919, 30), first);
        }
    }
}

}  // namespace
}  // namespace boardtest
