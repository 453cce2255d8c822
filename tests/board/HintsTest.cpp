// Moves, hints, the re-deal of a board without moves and the button bar.
#include "tests/board/BoardTestSupport.h"

#include <random>
#include <string>

#include "board/PlayKeys.h"
#include "board/Random.h"
#include "common/Banner.h"
#include "common/PlayState.h"
#include "common/Prefs.h"
#include "tests/support/KitKeys.h"

namespace boardtest {
namespace {

using HintsTest = BoardTest;

// Moves only at (2,1) and (3,1), which exchanged make 555 in row 1, and at (8,7)
// and (9,7), which make 666 down column 8.
const Rows kTwoMoveRows = {
    "012340123401", "553501234012", "234012340123", "340123401234",
    "401234012340", "012340126401", "123401236012", "234012340623",
};

// Screen points inside the three buttons used here, all at one height. The last test also presses
// at 247, which still buys a hint, and at 256, which hits no button.
constexpr int kHintButtonX = 220, kBarY = 450;
constexpr int kNewGameButtonX = 100;
constexpr int kLeaveButtonX = 300;

// One frame sees the button down and a second sees it up. The bar acts once per press, so without
// the second frame the next call would look like the same press still held.
void PressBar(int x) {
    Headless::SetMouse(x, kBarY);
    Headless::SetMouseButton(true);
    RunFrame();
    Headless::SetMouseButton(false);
    RunFrame();
}

// Keeps just the kind and the occupied flag of each cell, so two scratch boards compare equal
// whatever their animation or selection fields hold.
std::vector<std::pair<GemKind, bool>> ScratchContents() {
    std::vector<std::pair<GemKind, bool>> contents;
    for (const Cell& cell : scratchBoard.cells) contents.emplace_back(cell.kind, cell.occupied);
    return contents;
}

// Random boards of few kinds (many already hold runs), some with holes, and dealt
// boards: every answer and the scratch board left behind must match the plain
// copy-and-scan trial.
TEST_F(HintsTest, QuickTrialsAgreeWithCopyAndFullScan) {
    // A fixed seed, so a failing round comes back the same on the next run.
    std::mt19937 rng(12345);
    int withRun = 0, withoutRun = 0;
    for (int round = 0; round < 600; ++round) {
        // Rounds 0, 3, 6 and so on use a dealt board, at difficulty 0 when the round is even and 1
        // when it is odd. The other 400 rounds fill the cells at random.
        if (round % 3 == 0) {
            SeedRandom(round);
            Prefs::difficulty = round % 2;
            NewBoard(true);
        } else {
            // Three to seven kinds; the fewer there are, the more runs stand by chance. Round 5
            // gets 3 + 0 = 3 kinds and, as 5 % 4 is 1, holes in about one cell of ten.
            const int kinds = 3 + round % 5;
            const bool holes = round % 4 == 1;
            for (Cell& cell : board.cells) {
                // Clears what the last round left in the cell before the fields that matter here
                // are filled.
                cell = Cell{};
                cell.kind = static_cast<GemKind>(rng() % kinds);
                cell.occupied = !holes || rng() % 10 != 0;
                cell.scale = 1.0f;
            }
        }
        (BoardHasRun() ? withRun : withoutRun) += 1;
        for (int c = 0; c < kBoardColumns; ++c) {
            for (int r = 0; r < kBoardRows; ++r) {
                const bool quick = CellHasMove(c, r);
                // Has to be copied before the plain trial runs, because that trial leaves its own
                // result in the same scratch board.
                const auto quickScratch = ScratchContents();
                ASSERT_EQ(quick, PlainCellHasMove(c, r)) << "cell " << c << "," << r << "\n" << BoardText();
                ASSERT_EQ(quickScratch, ScratchContents()) << "cell " << c << "," << r;
            }
        }
        // The scan goes down each column in turn and stops at the first cell with a move, so the
        // scratch board stays as that cell's trial left it. AnyMovePossible must stop at the same
        // cell, or the comparison of the scratch boards below fails even when both answers agree.
        bool plainAny = false;
        for (int c = 0; c < kBoardColumns && !plainAny; ++c)
            for (int r = 0; r < kBoardRows && !plainAny; ++r) plainAny = PlainCellHasMove(c, r);
        const auto plainScratch = ScratchContents();
        ASSERT_EQ(AnyMovePossible(), plainAny) << BoardText();
        ASSERT_EQ(ScratchContents(), plainScratch);
    }
    // Guards the test itself: agreement would prove little if nearly all boards held a run, or
    // nearly none did.
    EXPECT_GT(withRun, 100);
    EXPECT_GT(withoutRun, 100);
}

// A cell on the border lacks a neighbour on at least one side. Exchanging it with itself changes
// nothing, so a run standing anywhere on the board is enough to make the answer true.
TEST_F(HintsTest, ABorderCellIsTriedAgainstItself) {
    Rows standing = kNoMoveRows;
    // Puts a run of 5s at (0,7), (1,7) and (2,7), out of reach of every exchange tried from (0,0),
    // (11,3) or (6,3).
    standing[7] = "555012340123";
    struct Case {
        const char* name;
        const Rows* rows;
        int column, row;
        bool move;
    };
    const Case cases[] = {
        {"corner, no run on the board", &kNoMoveRows, 0, 0, false},
        {"corner, a run stands far away", &standing, 0, 0, true},
        {"edge, a run stands far away", &standing, 11, 3, true},
        {"inside, no run on the board", &kNoMoveRows, 6, 3, false},
        {"inside, its trials leave the run standing", &standing, 6, 3, true},
    };
    for (const Case& test : cases) {
        SetBoard(*test.rows);
        EXPECT_EQ(CellHasMove(test.column, test.row), test.move) << test.name;
    }
}

// In the frame a cascade comes to rest holding a run, the board counts as having
// moves, so it is not re-dealt, and the run is cleared in that same frame.
TEST_F(HintsTest, AStandingRunIsClearedNotRedealt) {
    Rows rows = kNoMoveRows;
    rows[7] = "555012340123";
    SetBoard(rows);
    RunFrame();
    // LifeUp is the sound of a re-deal, so a count of zero shows that none took place. The 5
    // points and three vanishing gems below come from the single run in row 7.
    EXPECT_EQ(PlayCount(SoundId::LifeUp), 0);
    EXPECT_EQ(PlayState::score, 5u);
    EXPECT_EQ(VanishingCount(), 3);
}

// The bonus is 1000 points at multiplier 1 and at multiplier 100 alike: 700 becomes 1700 in both
// timed cases. A relaxed game keeps its board, its score and its silence.
TEST_F(HintsTest, ABoardWithoutMovesIsRedealtWithABonus) {
    struct Case {
        GameMode mode;
        int32_t multiplier;
        bool redealt;
    };
    for (const Case& test :
         {Case{GameMode::OneMinute, 1, true}, Case{GameMode::Million, 100, true}, Case{GameMode::Relaxed, 1, false}}) {
        SCOPED_TRACE(static_cast<int>(test.mode));
        QuietSounds();
        SetBoard(kNoMoveRows);
        const std::string before = BoardText();
        PlayState::mode = test.mode;
        PlayState::scoreMultiplier = test.multiplier;
        PlayState::score = 700;
        // Hides a banner left over from the case before, so an angle of zero or more after the
        // frame can only come from this re-deal.
        HideRedealBanner();
        const int lifeUps = PlayCount(SoundId::LifeUp);
        RunFrame();
        EXPECT_EQ(PlayState::score, test.redealt ? 1700u : 700u);
        EXPECT_EQ(PlayCount(SoundId::LifeUp), lifeUps + (test.redealt ? 1 : 0));
        EXPECT_EQ(bannerAngle >= 0.0f, test.redealt);
        EXPECT_EQ(BoardText() != before, test.redealt);
        if (test.redealt) {
            EXPECT_EQ(LastVolume(SoundId::LifeUp), 100);
            EXPECT_FALSE(BoardHasRun());
        }
    }
}

// From (c0, r0) the first pass looks at rows r0..7 of columns c0..11 only; the
// second pass starts over from (0, 0).
TEST_F(HintsTest, TheHintedGemFollowsTheTwoPasses) {
    // The moves stand at (2,1), (3,1), (8,7) and (9,7). From (0,2) the first pass skips row 1 in
    // every column, so (8,7) is the first it meets. From (10,0) columns 10 and 11 hold no move,
    // and the second pass finds (2,1).
    struct Case {
        int c0, r0;
        int column, row;
    };
    const Case cases[] = {
        {0, 0, 2, 1}, {3, 0, 3, 1}, {4, 0, 8, 7},  {0, 2, 8, 7},
        {3, 2, 8, 7}, {9, 7, 9, 7}, {10, 0, 2, 1}, {11, 7, 2, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "from " << test.c0 << "," << test.r0);
        uint32_t seed = 1;
        // Looks for a seed whose first two draws give the wanted start. The column is drawn before
        // the row, in the order the hint uses them; swapping these two lines would pick seeds for
        // other starts.
        for (;; ++seed) {
            SeedRandom(seed);
            const int c0 = Random() % 12;
            const int r0 = Random() % 8;
            if (c0 == test.c0 && r0 == test.r0) break;
        }
        SetBoard(kTwoMoveRows);
        board.At(test.column, test.row).pulsePhase = 1.5f;
        // Two draws choose the start and nothing else is random, so a hint that needs the second
        // pass costs no more draws than one that does not.
        EXPECT_EQ(DrawsMadeBy(seed, [] { ShowHint(); }), 2);
        for (int c = 0; c < kBoardColumns; ++c)
            for (int r = 0; r < kBoardRows; ++r)
                EXPECT_EQ(board.At(c, r).pulseSpeed, c == test.column && r == test.row ? 0.1f : 0.0f);
        // A second hint on a pulsing gem goes on from its phase.
        EXPECT_EQ(board.At(test.column, test.row).pulsePhase, 1.5f);
    }
}

// At multiplier 1 a hint costs 50 and at 100 it costs 5000; a score equal to the price is enough
// and drops to 0. A relaxed game pays nothing, so a score of 0 still gets a hint.
TEST_F(HintsTest, TheHintButtonCostsFiftyTimesTheMultiplier) {
    struct Case {
        const char* name;
        GameMode mode;
        int32_t multiplier;
        uint32_t score;
        bool over;
        bool hinted;
        uint32_t scoreAfter;
    };
    const Case cases[] = {
        {"49 points", GameMode::OneMinute, 1, 49, false, false, 49},
        {"50 points", GameMode::FiveMinutes, 1, 50, false, true, 0},
        {"4999 in the race", GameMode::Million, 100, 4999, false, false, 4999},
        {"5000 in the race", GameMode::Million, 100, 5000, false, true, 0},
        {"relaxed, no points", GameMode::Relaxed, 1, 0, false, true, 0},
        {"after the end", GameMode::OneMinute, 1, 500, true, false, 500},
    };
    // The hint key buys as the button does, once per press however long it is held.
    for (const bool byKey : {false, true}) {
      for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.name) + (byKey ? ", by the key" : ", by the button"));
        QuietSounds();
        SetBoard(kOneMoveRows);
        PlayState::mode = test.mode;
        PlayState::scoreMultiplier = test.multiplier;
        PlayState::score = test.score;
        PlayState::gameOver = test.over;
        // The sounds are compared with these counts, taken just before the press, so whatever
        // played earlier does not matter.
        const int hints = PlayCount(SoundId::Hint), noHints = PlayCount(SoundId::NoHint);
        if (byKey) {
            testkeys::SetKitKey(PlayKeys::kHint, true);
            // A purchase repeated while the key is held would show up in the counts: as a second
            // Hint sound in the relaxed case, and as a NoHint sound in the 50 point case, where
            // nothing is left to pay with.
            for (int frame = 0; frame < 30; ++frame) RunFrame();
            testkeys::SetKitKey(PlayKeys::kHint, false);
            RunFrame();
        } else {
            PressBar(kHintButtonX);
        }
        int pulsing = 0;
        for (const Cell& cell : board.cells) pulsing += cell.pulseSpeed > 0.0f;
        EXPECT_EQ(pulsing, test.hinted ? 1 : 0);
        EXPECT_EQ(PlayState::score, test.scoreAfter);
        EXPECT_EQ(PlayCount(SoundId::Hint), hints + (test.hinted ? 1 : 0));
        // A refusal is heard only while the game is on. After the end the press is ignored without
        // a sound, which is why the volume is not checked in that case.
        EXPECT_EQ(PlayCount(SoundId::NoHint), noHints + (!test.hinted && !test.over ? 1 : 0));
        if (!test.over) {
            EXPECT_EQ(LastVolume(test.hinted ? SoundId::Hint : SoundId::NoHint), 100);
        }
      }
    }
}

// Held down, the new-game button deals one new board and waits for the release,
// so the board never sees the press.
TEST_F(HintsTest, HoldingTheNewGameButtonGivesOneNewGame) {
    SetBoard(kOneMoveRows);
    PlayState::score = 300;
    int polls = 0;
    // The frame below does not return until the button is up, so the release has to come from
    // inside its event polling. The hook lets go at the 50th poll; without it the wait would not
    // end.
    Headless::SetPumpHook([&] {
        if (++polls == 50) Headless::SetMouseButton(false);
    });
    Headless::SetMouse(kNewGameButtonX, kBarY);
    Headless::SetMouseButton(true);
    RunFrame();
    Headless::SetPumpHook(nullptr);
    // Shows that the frame really waited: had it returned while the button was down, there would
    // have been fewer polls.
    EXPECT_GE(polls, 50);
    EXPECT_EQ(PlayState::score, 0u);
    EXPECT_EQ(PlayCount(SoundId::Click), 1);
    EXPECT_EQ(LastVolume(SoundId::Click), 100);
    EXPECT_FALSE(BoardHasRun());

    // A marker score: another new game would set it back to 0.
    PlayState::score = 123;
    const std::string dealt = BoardText();
    // The pointer now rests on a gem with the button up. If the board still took the old press for
    // a click, that gem would be selected and a second Click would sound.
    Headless::SetMouse(CellX(4), CellY(4));  // the release happened over the button
    for (int frame = 0; frame < 5; ++frame) RunFrame();
    EXPECT_EQ(PlayState::score, 123u);
    EXPECT_EQ(BoardText(), dealt);
    for (const Cell& cell : board.cells) EXPECT_FALSE(cell.selected);
    EXPECT_EQ(PlayCount(SoundId::Click), 1);
}

// In a relaxed game the first press only ends the game and the second one leaves. In the other
// modes the first press leaves at once, without setting gameOver.
TEST_F(HintsTest, TheLeaveButtonEndsARelaxedGameFirst) {
    struct Case {
        GameMode mode;
        bool overAfterFirst, leaveAfterFirst;
    };
    for (const Case& test : {Case{GameMode::Relaxed, true, false}, Case{GameMode::OneMinute, false, true},
                             Case{GameMode::Million, false, true}}) {
        SCOPED_TRACE(static_cast<int>(test.mode));
        SetBoard(kOneMoveRows);
        PlayState::mode = test.mode;
        PlayState::gameOver = false;
        PlayState::leaveRequested = false;
        PressBar(kLeaveButtonX);
        EXPECT_EQ(PlayState::gameOver, test.overAfterFirst);
        EXPECT_EQ(PlayState::leaveRequested, test.leaveAfterFirst);
        PressBar(kLeaveButtonX);
        EXPECT_TRUE(PlayState::leaveRequested);
    }
}

TEST_F(HintsTest, TheBarActsOncePerPressAndNotBesideItsButtons) {
    SetBoard(kOneMoveRows);
    PlayState::score = 1000;
    Headless::SetMouse(kHintButtonX, kBarY);
    Headless::SetMouseButton(true);
    // Ten frames of one press cost a single hint, 1000 - 50 = 950. A charge in each frame would
    // leave 500.
    for (int frame = 0; frame < 10; ++frame) RunFrame();
    EXPECT_EQ(PlayState::score, 950u);
    // Between the hint and the leave button: nothing.
    Headless::SetMouseButton(false);
    // Lets the bar see the button up, so that the press at 256 counts as a new one and its lack of
    // effect means something.
    RunFrame();
    PressBar(256);
    EXPECT_EQ(PlayState::score, 950u);
    EXPECT_FALSE(PlayState::leaveRequested);
    // Inclusive corners.
    PressBar(247);
    // The press at 247 bought one more hint, 950 - 50 = 900, so that column still belongs to the
    // button.
    EXPECT_EQ(PlayState::score, 900u);
}

}  // namespace
}  // namespace boardtest
