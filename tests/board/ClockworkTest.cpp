// The clockwork frame by frame: scoring of one search, the 41 frames of vanishing,
// 6 frames per cell of falling, refills that wait for the falls, 10 frames of growth.
#include "tests/board/BoardTestSupport.h"

#include "board/Random.h"
#include "common/PlayState.h"

namespace boardtest {
namespace {

using ClockworkTest = BoardTest;

struct ScoringCase {
    const char* name;
    Rows rows;  // the runs are the 5s, on a board that has no other run
    int32_t multiplier;
    uint32_t points;
};

const ScoringCase kScoringCases[] = {
    {"single run",
     {"012340123401", "123401234012", "234012340123", "340155501234", "401234012340", "012340123401", "123401234012",
      "234012340123"},
     1,
     5},
    {"single run, million race",
     {"012340123401", "123401234012", "234012340123", "340155501234", "401234012340", "012340123401", "123401234012",
      "234012340123"},
     100,
     500},
    {"line of four",
     {"012340123401", "123401234012", "234012340123", "340155551234", "401234012340", "012340123401", "123401234012",
      "234012340123"},
     1,
     40},
    {"line of five",
     {"012340123401", "123401234012", "234012340123", "340123401234", "401234012340", "012340123401", "155555234012",
      "234012340123"},
     1,
     320},
    {"line of six",
     {"012340555555", "123401234012", "234012340123", "340123401234", "401234012340", "012340123401", "123401234012",
      "234012340123"},
     1,
     640},
    {"two separate runs",
     {"555340123401", "123401234012", "234012340123", "340123401234", "401234012540", "012340123501", "123401234512",
      "234012340123"},
     1,
     40},
    {"L",
     {"012340123401", "123401234012", "235552340123", "345123401234", "405234012340", "012340123401", "123401234012",
      "234012340123"},
     1,
     40},
    {"T",
     {"012340123401", "123401234012", "234012340123", "340123401234", "401234012340", "012345553401", "123401534012",
      "234012540123"},
     1,
     40},
    {"two lines of four: four windows",
     {"012340123401", "555501234012", "234012345123", "340123405234", "401234015340", "012340125401", "123401234012",
      "234012340123"},
     1,
     640},
};

TEST_F(ClockworkTest, OneSearchScoresByItsWindows) {
    for (const ScoringCase& test : kScoringCases) {
        SCOPED_TRACE(test.name);
        QuietSounds();
        const int goodBefore = PlayCount(SoundId::Good);
        SetBoard(test.rows);
        PlayState::score = 1000;
        PlayState::scoreMultiplier = test.multiplier;
        ClearRuns();
        EXPECT_EQ(PlayState::score, 1000 + test.points);
        // Exactly the gems of the runs start vanishing, each from full size.
        for (int r = 0; r < kBoardRows; ++r) {
            for (int c = 0; c < kBoardColumns; ++c) {
                const Cell& cell = board.At(c, r);
                const bool inRun = test.rows[r][c] == '5';
                EXPECT_EQ(cell.scaleRate, inRun ? -0.025f : 0.0f) << c << "," << r;
                EXPECT_EQ(cell.scale, 1.0f);
                EXPECT_TRUE(cell.occupied);
            }
        }
        // One good sound for the whole search, at full volume.
        EXPECT_EQ(PlayCount(SoundId::Good), goodBefore + 1);
        EXPECT_EQ(Sounds().back().volume, 100);
    }
}

TEST_F(ClockworkTest, NoSearchWhileAnythingMoves) {
    const Rows single = kScoringCases[0].rows;
    struct Case {
        const char* name;
        void (*disturb)();
    };
    const Case cases[] = {
        {"a gem falls", [] { board.At(9, 6).fallOffset = 14.0f; }},
        {"a gem grows in", [] { board.At(9, 0).scale = 0.3f, board.At(9, 0).scaleRate = 0.1f; }},
        {"a gem vanishes", [] { board.At(9, 6).scale = 0.5f, board.At(9, 6).scaleRate = -0.025f; }},
        {"an exchange runs", [] { board.At(9, 6).stepX = 7; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SetBoard(single);
        test.disturb();
        PlayState::score = 0;
        ClearRuns();
        EXPECT_EQ(PlayState::score, 0u);
        EXPECT_EQ(board.At(5, 3).scaleRate, 0.0f);
    }
}

// A run along the bottom row: its gems vanish for 41 frames, the gems above fall
// one cell in 6 frames each, the top row is refilled when the last one lands and
// the new gems grow in 10 frames.
TEST_F(ClockworkTest, VanishFallRefillAndGrowInFrames) {
    PlayState::mode = GameMode::Relaxed;  // no re-deal when the board settles
    Rows rows = kNoMoveRows;
    rows[7] = "555012340123";
    SetBoard(rows);
    const GemKind above = board.At(0, 6).kind;
    const GemKind top = board.At(0, 0).kind;

    RunFrame();  // frame N: the run starts vanishing
    ASSERT_EQ(board.At(0, 7).scaleRate, -0.025f);
    for (int frame = 1; frame <= 40; ++frame) {
        RunFrame();
        ASSERT_TRUE(board.At(0, 7).occupied) << "N+" << frame;
        ASSERT_GT(board.At(0, 7).scale, 0.0f);
        ASSERT_LT(board.At(0, 7).scale, 1.0f);
        ASSERT_EQ(board.At(0, 6).fallOffset, 0.0f);
    }
    RunFrame();  // N+41: the cell empties and the gem above takes its first step
    EXPECT_FALSE(board.At(0, 7).occupied);
    EXPECT_EQ(board.At(0, 7).scale, 0.0f);
    EXPECT_EQ(board.At(0, 6).fallOffset, 7.0f);
    EXPECT_EQ(board.At(0, 5).fallOffset, 0.0f);
    for (int step = 2; step <= 5; ++step) {
        RunFrame();
        EXPECT_EQ(board.At(0, 6).fallOffset, 7.0f * step);
        EXPECT_FALSE(board.At(0, 7).occupied);
    }
    RunFrame();  // N+46: the sixth frame of falling
    EXPECT_TRUE(board.At(0, 7).occupied);
    EXPECT_EQ(board.At(0, 7).kind, above);
    EXPECT_EQ(board.At(0, 7).fallOffset, 0.0f);
    EXPECT_FALSE(board.At(0, 6).occupied);
    // The gem above starts in the frame the lower one enters its next cell.
    EXPECT_EQ(board.At(0, 5).fallOffset, 7.0f);

    // The cell just left keeps scale 1 while empty; nothing may bring its gem back.
    for (int frame = 47; frame <= 50; ++frame) {
        RunFrame();
        EXPECT_FALSE(board.At(0, 6).occupied) << "N+" << frame;
    }
    for (int frame = 51; frame <= 75; ++frame) RunFrame();
    EXPECT_TRUE(board.At(0, 0).occupied);
    EXPECT_EQ(board.At(0, 0).fallOffset, 35.0f);
    EXPECT_EQ(board.At(0, 0).scaleRate, 0.0f);

    RunFrame();  // N+76: the top gem lands and the top row is dealt in the same frame
    EXPECT_EQ(board.At(0, 1).kind, top);
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(board.At(c, 0).occupied);
        EXPECT_EQ(board.At(c, 0).scale, 0.0f);
        EXPECT_EQ(board.At(c, 0).scaleRate, 0.1f);
    }
    for (int frame = 77; frame <= 85; ++frame) {
        RunFrame();
        EXPECT_LT(board.At(0, 0).scale, 1.0f) << "N+" << frame;
    }
    RunFrame();  // N+86: grown
    EXPECT_EQ(board.At(0, 0).scale, 1.0f);
    EXPECT_EQ(board.At(0, 0).scaleRate, 0.0f);
    EXPECT_EQ(BoardText().find('.'), std::string::npos) << BoardText();
}

// Column 8 loses three gems at once while columns 0..2 lose one: the gem above the
// three-cell gap lands in its 18th frame, and the refill waits for column 8.
TEST_F(ClockworkTest, ThreeCellGapAndTheRefillWaitsForEveryFall) {
    PlayState::mode = GameMode::Relaxed;
    SetBoard({"012340123401", "123401234012", "234012340123", "340123401234", "401234012340", "012340126401",
              "123401236012", "555012346123"});
    const GemKind aboveGap = board.At(8, 4).kind;
    SeedRandom(77);

    int refillFrame = -1;
    int columnZeroTopEmptied = -1;
    for (int frame = 0; frame <= 90 && refillFrame < 0; ++frame) {
        AnimateCells();
        StepFalling();
        const bool falling = IsBoardMoving();
        if (columnZeroTopEmptied < 0 && !board.At(0, 0).occupied) columnZeroTopEmptied = frame;
        RefillTopRow();
        StepExchange();
        HandleBoardInput();
        ClearRuns();
        UpdateButtonBar();
        if (frame == 41 + 16) {
            EXPECT_FALSE(board.At(8, 7).occupied);
        }
        if (frame == 41 + 17) {  // the 18th frame of falling
            EXPECT_TRUE(board.At(8, 7).occupied);
            EXPECT_EQ(board.At(8, 7).kind, aboveGap);
        }
        if (board.At(0, 0).scaleRate > 0.0f) {
            refillFrame = frame;
            EXPECT_FALSE(falling);
        } else if (columnZeroTopEmptied >= 0) {
            EXPECT_TRUE(falling) << "frame N+" << frame << " left an empty top cell";
        }
    }
    EXPECT_EQ(columnZeroTopEmptied, 76);
    // Each gem of column 8 starts when the one below enters its next cell, 5 frames
    // after it started; the top one then falls 18 frames.
    EXPECT_EQ(refillFrame, 41 + 4 * 5 + 17);

    // The new gems draw kind then chance (and a special), column by column.
    SeedRandom(77);
    for (int c : {0, 1, 2, 8}) {
        const Cell& cell = board.At(c, 0);
        EXPECT_EQ(cell.kind, Random() % 6) << "column " << c;
        const SpecialKind special = Random() % 15 == 5 ? static_cast<SpecialKind>(Random() % 7) : SpecialKind::None;
        EXPECT_EQ(cell.special, special) << "column " << c;
    }
}

TEST_F(ClockworkTest, HintPulseLasts252Frames) {
    SetBoard(kNoMoveRows);
    board.At(3, 3).pulseSpeed = 0.1f;
    for (int frame = 1; frame <= 251; ++frame) AnimateCells();
    EXPECT_EQ(board.At(3, 3).pulseSpeed, 0.1f);
    EXPECT_GT(board.At(3, 3).pulsePhase, 25.0f);
    AnimateCells();
    EXPECT_EQ(board.At(3, 3).pulseSpeed, 0.0f);
    EXPECT_EQ(board.At(3, 3).pulsePhase, 0.0f);
}

TEST_F(ClockworkTest, AFallingHintGemStopsPulsingInItsNewCell) {
    PlayState::mode = GameMode::Relaxed;
    Rows rows = kNoMoveRows;
    rows[7] = "555012340123";
    SetBoard(rows);
    board.At(1, 6).pulseSpeed = 0.1f;
    for (int frame = 0; frame < 46; ++frame) RunFrame();
    EXPECT_EQ(board.At(1, 6).pulseSpeed, 0.1f);  // still pulsing while it falls
    RunFrame();
    EXPECT_EQ(board.At(1, 7).pulseSpeed, 0.0f);
    EXPECT_EQ(board.At(1, 7).pulsePhase, 0.0f);
}

}  // namespace
}  // namespace boardtest
