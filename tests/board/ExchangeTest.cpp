// The player's exchange through scripted presses, frame by frame.
#include "tests/board/BoardTestSupport.h"

#include "common/PlayState.h"

namespace boardtest {
namespace {

// Binding a reference does not read the rows, so it does not matter whether the other source
// file's table is initialized before this one.
const Rows& kExchangeRows = kOneMoveRows;

// Drives the board only through the mouse and RunFrame, so each press passes through the same
// order of steps as in play.
class ExchangeTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        SetBoard(kExchangeRows);
    }
    // Leaves the button down, so a test can hold it or move the mouse before calling Release. The
    // press is handled within the one frame run here.
    static void Press(int column, int row) {
        Headless::SetMouse(CellX(column), CellY(row));
        Headless::SetMouseButton(true);
        RunFrame();
    }
    // Does not move the mouse: the button comes up wherever the test last put it, which is what
    // makes a drag possible.
    static void Release() {
        Headless::SetMouseButton(false);
        RunFrame();
    }
    static int SelectedCount() {
        int count = 0;
        for (const Cell& cell : board.cells) count += cell.selected;
        return count;
    }
    // The offset is checked as well as the step, so a gem that has stopped but was left out of
    // place sideways still counts.
    static bool AnyStep() {
        for (const Cell& cell : board.cells)
            if (cell.stepX || cell.stepY || cell.exchanging || cell.offsetX != 0.0f) return true;
        return false;
    }
};

TEST_F(ExchangeTest, AnAcceptedPairSlidesSixFramesAndItsRunVanishesAtTheTrade) {
    Click(2, 3);
    EXPECT_TRUE(board.At(2, 3).selected);
    Press(3, 3);  // frame E
    EXPECT_EQ(SelectedCount(), 0);
    // Seven pixels a frame for six frames make the 42 of one cell. The press is handled after the
    // exchange step of its own frame, so the first movement comes at E+1 and five steps give 35 at
    // E+5.
    EXPECT_EQ(board.At(2, 3).stepX, 7);
    EXPECT_EQ(board.At(3, 3).stepX, -7);
    EXPECT_TRUE(board.At(2, 3).exchanging && board.At(3, 3).exchanging);
    Release();  // E+1
    for (int frame = 2; frame <= 5; ++frame) RunFrame();
    EXPECT_EQ(board.At(2, 3).offsetX, 35.0f);
    EXPECT_EQ(board.At(3, 3).offsetX, -35.0f);
    // During the slide only the offsets change. The cells keep their kinds until the trade, so no
    // run exists yet and nothing vanishes.
    EXPECT_EQ(board.At(2, 3).kind, 0);
    EXPECT_EQ(board.At(0, 3).scaleRate, 0.0f);
    // The search for runs comes after the exchange step within a frame, so it already sees the
    // traded kinds and needs no further frame.
    RunFrame();  // E+6: the trade, and the run starts vanishing in the same frame
    EXPECT_EQ(board.At(2, 3).kind, 5);
    EXPECT_EQ(board.At(3, 3).kind, 0);
    EXPECT_FALSE(AnyStep());
    for (int c = 0; c < 3; ++c) EXPECT_EQ(board.At(c, 3).scaleRate, -0.025f);
    EXPECT_EQ(VanishingCount(), 3);
    EXPECT_EQ(PlayState::score, 5u);

    ASSERT_EQ(PlayCount(SoundId::Click), 2);
    ASSERT_EQ(PlayCount(SoundId::Exchange), 1);
    EXPECT_EQ(LastVolume(SoundId::Click), 50);
    EXPECT_EQ(LastVolume(SoundId::Exchange), 25);
}

TEST_F(ExchangeTest, TheSecondPickIsFirstInIndexOrderToo) {
    // Picked right to left: the same exchange and the same run.
    Click(3, 3);
    Click(2, 3);
    // The second click has used frames E and E+1, so five more reach E+6, the frame of the trade.
    for (int frame = 0; frame < 5; ++frame) RunFrame();
    EXPECT_EQ(board.At(2, 3).kind, 5);
    EXPECT_EQ(VanishingCount(), 3);
}

struct RefusedCase {
    const char* name;
    int c1, r1, c2, r2;
    GameMode mode;
    bool noHintSound;
    bool exchanged;  // relaxed neighbours only
};

// In the timed modes the sound answers a pair that would make no run, whether or not the two are
// neighbours. A pair that would make a run but lies too far apart or diagonally is dropped in
// silence. Relaxed mode lets neighbours trade without a run and drops other pairs silently.
const RefusedCase kRefusedCases[] = {
    {"neighbours without a run", 6, 6, 7, 6, GameMode::OneMinute, true, false},
    {"neighbours without a run, relaxed", 6, 6, 7, 6, GameMode::Relaxed, false, true},
    {"two apart without a run", 2, 3, 4, 3, GameMode::OneMinute, true, false},
    {"three apart with a run", 2, 3, 2, 6, GameMode::OneMinute, false, false},
    {"diagonal with a run", 2, 3, 3, 2, GameMode::OneMinute, false, false},
    {"diagonal without a run", 6, 6, 7, 7, GameMode::FiveMinutes, true, false},
    {"diagonal, relaxed", 6, 6, 7, 7, GameMode::Relaxed, false, false},
    {"two apart, relaxed", 2, 3, 4, 3, GameMode::Relaxed, false, false},
};

TEST_F(ExchangeTest, RefusedPairsAreDroppedWithoutMotion) {
    for (const RefusedCase& test : kRefusedCases) {
        SCOPED_TRACE(test.name);
        SetBoard(kExchangeRows);
        // Ends samples of the previous case, since a sound still playing can keep a new one from
        // starting. The counts run on through the whole test, so each case compares with its own
        // starting value.
        QuietSounds();
        PlayState::mode = test.mode;
        const int noHintBefore = PlayCount(SoundId::NoHint);
        const int exchangeBefore = PlayCount(SoundId::Exchange);
        const GemKind first = board.At(test.c1, test.r1).kind;
        Click(test.c1, test.r1);
        Press(test.c2, test.r2);
        EXPECT_EQ(SelectedCount(), 0);
        EXPECT_EQ(PlayCount(SoundId::NoHint), noHintBefore + (test.noHintSound ? 1 : 0));
        if (test.noHintSound) {
            EXPECT_EQ(LastVolume(SoundId::NoHint), 50);
        }
        EXPECT_EQ(PlayCount(SoundId::Exchange), exchangeBefore + (test.exchanged ? 1 : 0));
        Release();
        // Longer than the six frames of a slide, so an exchange started by mistake would have
        // finished and shown up in the kinds.
        for (int frame = 0; frame < 10; ++frame) RunFrame();
        EXPECT_FALSE(AnyStep());
        // Equal kinds stand for a completed trade, so each pair in the table must hold two
        // different kinds to begin with.
        EXPECT_EQ(board.At(test.c2, test.r2).kind == first, test.exchanged);
        EXPECT_EQ(VanishingCount(), 0);
    }
}

TEST_F(ExchangeTest, ASecondPressOnAGemDropsItWithAClick) {
    Click(5, 5);
    EXPECT_TRUE(board.At(5, 5).selected);
    Click(5, 5);
    EXPECT_FALSE(board.At(5, 5).selected);
    EXPECT_EQ(PlayCount(SoundId::Click), 2);
    // A press beside the board picks nothing.
    Headless::SetMouse(60, 100);
    Headless::SetMouseButton(true);
    RunFrame();
    EXPECT_EQ(SelectedCount(), 0);
    EXPECT_EQ(PlayCount(SoundId::Click), 2);
}

TEST_F(ExchangeTest, AHeldButtonActsOnce) {
    Press(5, 5);
    for (int frame = 0; frame < 20; ++frame) RunFrame();
    EXPECT_TRUE(board.At(5, 5).selected);
    // The click count is the check that matters. If the press acted in each of the 21 frames, the
    // gem would be toggled an odd number of times and still end up picked, but with 21 clicks.
    EXPECT_EQ(PlayCount(SoundId::Click), 1);
}

// The press that starts an exchange, held until the board settles, does nothing
// more; a press that begins while a cascade runs is taken once at rest.
TEST_F(ExchangeTest, PressesHeldThroughABusyBoard) {
    PlayState::mode = GameMode::Relaxed;  // the settled board may have no move
    struct Case {
        const char* name;
        bool pressStartsTheExchange;
        int clicksAtRest;
    };
    for (const Case& test : {Case{"the exchange's own press", true, 0}, Case{"a press begun while busy", false, 1}}) {
        SCOPED_TRACE(test.name);
        if (test.pressStartsTheExchange) {
            SetBoard(kOneMoveRows);
            Release();
            Click(2, 3);
            Press(3, 3);
        } else {
            // A run left standing by a cascade: the button is up when it starts vanishing.
            Rows rows = kNoMoveRows;
            // The release below runs one frame. Its search finds this run and starts it vanishing
            // with the button up, so the press that follows begins on a busy board.
            rows[7] = "555012340123";
            SetBoard(rows);
            Release();
        }
        RunFrame();
        ASSERT_TRUE(IsBoardMoving() || IsAnyGemResizing());
        Headless::SetMouse(CellX(10), CellY(7));
        // In the first case the button is already down, so this is no new press and must pick
        // nothing even once the board is at rest. In the second case it is a new press that has to
        // wait.
        Headless::SetMouseButton(true);
        const int clicksBefore = PlayCount(SoundId::Click);
        bool wasBusy = false;
        // A run on the bottom row takes about 86 frames to vanish, fall and refill, so 400 leave
        // room for several cascades before the board is checked at rest.
        for (int frame = 0; frame < 400; ++frame) {
            RunFrame();
            const bool busy = IsTopRowAppearing() || IsBoardMoving() || IsAnyGemResizing();
            if (!busy) continue;
            wasBusy = true;
            EXPECT_EQ(PlayCount(SoundId::Click), clicksBefore);
            EXPECT_EQ(SelectedCount(), 0);
        }
        EXPECT_TRUE(wasBusy);
        EXPECT_EQ(board.At(10, 7).selected, test.clicksAtRest == 1);
        EXPECT_EQ(PlayCount(SoundId::Click), clicksBefore + test.clicksAtRest);
        Release();
    }
}

// A press picks its gem as ever; releasing it on a neighbour picks that one too, so
// the drag makes the exchange two clicks would. Anywhere else the release does nothing.
TEST_F(ExchangeTest, DraggingAGemOntoItsNeighbourExchangesThem) {
    struct Case {
        const char* name;
        int fromColumn, fromRow;
        int toX, toY;
        bool pickedBefore;  // the press drops its gem instead of picking it
        bool exchanged;
        bool fromStaysPicked;
        bool noHint;
    };
    // The far-edge case stays inside the neighbour's 42-pixel cell, so the whole cell accepts the
    // release and not just its middle. The last case clicks the gem first, so the press drops it
    // and the release has no picked gem to pair.
    const Case cases[] = {
        {"onto the right neighbour", 2, 3, CellX(3), CellY(3), false, true, false, false},
        {"onto the left neighbour", 3, 3, CellX(2), CellY(3), false, true, false, false},
        {"onto the neighbour's far edge", 2, 3, CellX(3) + 20, CellY(3) - 21, false, true, false, false},
        {"back onto itself", 2, 3, CellX(2), CellY(3), false, false, true, false},
        {"onto a diagonal neighbour", 2, 3, CellX(3), CellY(2), false, false, true, false},
        {"two cells on", 2, 3, CellX(4), CellY(3), false, false, true, false},
        {"off the board", 0, 3, 60, CellY(3), false, false, true, false},
        {"onto a neighbour without a run", 6, 6, CellX(7), CellY(6), false, false, false, true},
        {"from a gem the press dropped", 2, 3, CellX(3), CellY(3), true, false, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SetBoard(kExchangeRows);
        QuietSounds();
        if (test.pickedBefore) Click(test.fromColumn, test.fromRow);
        // Taken after the optional first click, so an exchange adds exactly two: one for the press
        // and one for the release.
        const int clicks = PlayCount(SoundId::Click), noHints = PlayCount(SoundId::NoHint);
        Press(test.fromColumn, test.fromRow);
        Headless::SetMouse(test.toX, test.toY);
        // Two frames with the mouse on the target and the button still down show that only the
        // release completes a drag.
        RunFrame();
        RunFrame();
        EXPECT_FALSE(AnyStep()) << "nothing moves before the release";
        Release();
        const Cell& from = board.At(test.fromColumn, test.fromRow);
        EXPECT_EQ(from.exchanging, test.exchanged);
        if (test.exchanged) {
            // Integer division maps any pixel of a cell to its column. The exchanging cases all
            // stay in one row, so the step is 7 to the right and -7 to the left.
            const int otherColumn = (test.toX - kBoardLeftPx) / kCellPitchPx;
            EXPECT_EQ(from.stepX, 7 * (otherColumn - test.fromColumn));
            EXPECT_TRUE(board.At(otherColumn, test.fromRow).exchanging);
            EXPECT_EQ(PlayCount(SoundId::Click), clicks + 2) << "the two picks of two clicks";
        }
        EXPECT_EQ(from.selected, test.fromStaysPicked);
        EXPECT_EQ(SelectedCount(), test.fromStaysPicked ? 1 : 0);
        EXPECT_EQ(PlayCount(SoundId::NoHint), noHints + (test.noHint ? 1 : 0));
    }
}

TEST_F(ExchangeTest, NoPressIsTakenAfterTheGameEnds) {
    PlayState::gameOver = true;
    Click(2, 3);
    Click(3, 3);
    EXPECT_EQ(SelectedCount(), 0);
    EXPECT_EQ(PlayCount(SoundId::Click), 0);
    EXPECT_FALSE(AnyStep());
}

TEST_F(ExchangeTest, TheExchangeSoundIsNotRestartedWhileItPlays) {
    // Long enough for the first exchange's sound to be still playing when the second round starts,
    // so the second exchange adds no play.
    Headless::SetSampleDurationMs(5000);
    for (int round = 0; round < 2; ++round) {
        SetBoard(kExchangeRows);
        Click(2, 3);
        Click(3, 3);
    }
    EXPECT_EQ(PlayCount(SoundId::Exchange), 1);
    // Once the sample has ended, the same exchange is heard again, which raises the count to 2.
    QuietSounds();
    SetBoard(kExchangeRows);
    Click(2, 3);
    Click(3, 3);
    EXPECT_EQ(PlayCount(SoundId::Exchange), 2);
    Headless::SetSampleDurationMs(200);
}

}  // namespace
}  // namespace boardtest
