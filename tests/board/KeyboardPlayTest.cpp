// Keyboard play: the cursor the arrows move, picks by Space and Return, an arrow
// exchanging a picked gem, and the hint key.
#include "tests/board/BoardTestSupport.h"

#include <vector>

#include "board/PlayKeys.h"
#include "common/PlayState.h"
#include "tests/support/KitKeys.h"

namespace boardtest {
namespace {

// Every test starts from the one-move board, and keys are set as held or released and then seen by
// whole frames. Tests that need several cases reset the cursor or the board themselves.
class KeyboardPlayTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        SetBoard(kOneMoveRows);
    }
    // The extra frame with the key up ends the press. Without it, a second call with the same key
    // would go on as one long press, and repeated taps would not each move the cursor.
    static void Hold(uint8_t key, int frames) {
        testkeys::SetKitKey(key, true);
        for (int frame = 0; frame < frames; ++frame) RunFrame();
        testkeys::SetKitKey(key, false);
        RunFrame();
    }
    static void Tap(uint8_t key) { Hold(key, 1); }
    static void Taps(const std::vector<uint8_t>& keys) {
        for (uint8_t key : keys) Tap(key);
    }
    static int SelectedCount() {
        int count = 0;
        for (const Cell& cell : board.cells) count += cell.selected;
        return count;
    }
    static void ExpectCursor(int column, int row) {
        EXPECT_TRUE(boardCursor.shown);
        EXPECT_EQ(boardCursor.column, column);
        EXPECT_EQ(boardCursor.row, row);
    }
};

constexpr uint8_t kLeft = PlayKeys::kCursorLeft, kRight = PlayKeys::kCursorRight;
constexpr uint8_t kUp = PlayKeys::kCursorUp, kDown = PlayKeys::kCursorDown;

// The first key only shows the cursor, at (5,3) when there is no pick and no pointer on the board.
// The third case then goes (6,3), (6,4), (5,4), (5,3), (5,2). The two corner cases press at least
// one arrow more than needed in each direction, to show that the cursor stops at the edge and does
// not wrap.
TEST_F(KeyboardPlayTest, TheFirstKeyShowsTheCursorAndArrowsMoveItWithinTheBoard) {
    struct Case {
        const char* name;
        std::vector<uint8_t> keys;
        int column, row;
    };
    const Case cases[] = {
        {"an arrow only shows it", {kRight}, 5, 3},
        {"Space only shows it", {PlayKeys::kPick}, 5, 3},
        {"each arrow a cell", {kRight, kRight, kDown, kLeft, kUp, kUp}, 5, 2},
        {"held at the top-left corner", {kLeft, kLeft, kLeft, kLeft, kLeft, kLeft, kLeft, kUp, kUp, kUp, kUp, kUp}, 0, 0},
        {"held at the bottom-right corner",
         {kDown, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kDown, kDown, kDown, kDown, kDown}, 11, 7},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Hides the cursor again; otherwise the first key of the next case would already move it
        // or pick.
        boardCursor = BoardCursor{};
        Taps(test.keys);
        ExpectCursor(test.column, test.row);
        EXPECT_EQ(SelectedCount(), 0);
    }
}

TEST_F(KeyboardPlayTest, TheCursorComesUpOnThePickOrUnderThePointer) {
    // The pointer rests on (9,6) for a frame before the key. The arrow up then shows the cursor
    // there and not at (9,5), as the showing key does not move it.
    Headless::SetMouse(CellX(9), CellY(6));
    RunFrame();
    Tap(kUp);
    ExpectCursor(9, 6);

    Headless::SetMouse(CellX(8) + 3, CellY(1));  // a mouse move hides it...
    RunFrame();
    EXPECT_FALSE(boardCursor.shown);
    RunFrame();  // ...and a mouse at rest leaves it as it is
    Tap(kDown);
    ExpectCursor(8, 1);

    // Leaves (2,5) picked. The pointer then goes off the board, which hides the cursor and leaves
    // no cell under the pointer, so the cursor can only come up on the pick.
    Click(2, 5);
    Headless::SetMouse(600, 20);  // off the board
    RunFrame();
    Tap(PlayKeys::kPickToo);
    ExpectCursor(2, 5);
    EXPECT_TRUE(board.At(2, 5).selected) << "the key that shows the cursor picks nothing";
}

TEST_F(KeyboardPlayTest, SpaceAndReturnPickAndDropAsClicksDo) {
    Taps({kLeft, kLeft, kLeft, kLeft});  // shown at (5,3), then to (2,3)
    ExpectCursor(2, 3);
    Tap(PlayKeys::kPick);
    EXPECT_TRUE(board.At(2, 3).selected);
    EXPECT_EQ(PlayCount(SoundId::Click), 1);
    // A pick sounds at half the volume of the bar's buttons, which play at 100.
    EXPECT_EQ(LastVolume(SoundId::Click), 50);
    Tap(PlayKeys::kPickToo);
    EXPECT_EQ(SelectedCount(), 0);
    EXPECT_EQ(PlayCount(SoundId::Click), 2);
    // Forty frames are well past the point where a held arrow starts to repeat. Pick keys do not
    // repeat: each repeat would pick or drop the gem again and raise the Click count above 3.
    Hold(PlayKeys::kPick, 40);  // one press, one pick
    EXPECT_TRUE(board.At(2, 3).selected);
    EXPECT_EQ(PlayCount(SoundId::Click), 3);
}

// The picked gem and the neighbour the arrow points at, tried as two clicks.
TEST_F(KeyboardPlayTest, AnArrowExchangesThePickedGemWithItsNeighbour) {
    // A tried exchange always drops the pick and clicks once, even when it makes no run and is
    // refused with NoHint. At the edge there is no neighbour to try, so the gem stays picked and
    // nothing sounds. Relaxed games also accept an exchange that makes no run.
    struct Case {
        const char* name;
        int column, row;
        uint8_t arrow;
        GameMode mode;
        bool pickByKey;
        int stepX, stepY;  // of the picked gem; 0, 0: nothing moves
        bool stillPicked;
        bool noHint;
    };
    const Case cases[] = {
        {"right, making a run", 2, 3, kRight, GameMode::OneMinute, false, 7, 0, false, false},
        {"picked by Space", 2, 3, kRight, GameMode::OneMinute, true, 7, 0, false, false},
        {"left, making the same run", 3, 3, kLeft, GameMode::OneMinute, false, -7, 0, false, false},
        {"up, relaxed", 5, 5, kUp, GameMode::Relaxed, false, 0, -7, false, false},
        {"down, relaxed", 5, 5, kDown, GameMode::Relaxed, false, 0, 7, false, false},
        {"without a run", 6, 6, kRight, GameMode::OneMinute, false, 0, 0, false, true},
        {"off the left edge", 0, 3, kLeft, GameMode::OneMinute, false, 0, 0, true, false},
        {"off the bottom edge", 4, 7, kDown, GameMode::Relaxed, false, 0, 0, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SetBoard(kOneMoveRows);
        QuietSounds();
        PlayState::mode = test.mode;
        if (test.pickByKey) {
            // Puts a visible cursor straight on the gem, so that Space picks at once and is not
            // spent on showing it.
            boardCursor = BoardCursor{test.column, test.row, true};
            Tap(PlayKeys::kPick);
        } else {
            Click(test.column, test.row);
        }
        ASSERT_TRUE(board.At(test.column, test.row).selected);
        // Counted after the pick, whose own click must not be taken for that of the exchange.
        const int clicks = PlayCount(SoundId::Click), noHints = PlayCount(SoundId::NoHint);
        testkeys::SetKitKey(test.arrow, true);
        // The steps are read after the very frame that sees the arrow, while the gems have just
        // begun to slide; the key is released only after the checks.
        RunFrame();
        const Cell& picked = board.At(test.column, test.row);
        EXPECT_EQ(picked.stepX, test.stepX);
        EXPECT_EQ(picked.stepY, test.stepY);
        EXPECT_EQ(picked.selected, test.stillPicked);
        EXPECT_EQ(SelectedCount(), test.stillPicked ? 1 : 0);
        EXPECT_EQ(PlayCount(SoundId::NoHint), noHints + (test.noHint ? 1 : 0));
        EXPECT_EQ(PlayCount(SoundId::Click), clicks + (test.stillPicked ? 0 : 1));
        if (!test.stillPicked) {
            // Rows count downwards, so down is +1. After a tried exchange the cursor stands on the
            // neighbour, even when the exchange was refused.
            const int dc = test.arrow == kRight ? 1 : test.arrow == kLeft ? -1 : 0;
            const int dr = test.arrow == kDown ? 1 : test.arrow == kUp ? -1 : 0;
            ExpectCursor(test.column + dc, test.row + dr);
        }
        testkeys::SetKitKey(test.arrow, false);
        for (int frame = 0; frame < 120; ++frame) RunFrame();  // let the board settle
    }
}

// The cases sit on both sides of each repeat: 14 frames give one move and 15 give two, 18 still
// two and 19 three. With 27 frames the moves fall in frames 1, 15, 19, 23 and 27, so the cursor
// reaches column 5.
TEST_F(KeyboardPlayTest, AHeldArrowRepeatsAfterAPause) {
    struct Case {
        int frames;
        int column;
    };
    // Shown at column 0; the press moves once, the repeat starts at frame 15, then every 4th.
    for (const Case& test : {Case{1, 1}, Case{14, 1}, Case{15, 2}, Case{18, 2}, Case{19, 3}, Case{27, 5}}) {
        SCOPED_TRACE(test.frames);
        // Already shown, so the first frame of the press moves it to column 1.
        boardCursor = BoardCursor{0, 4, true};
        Hold(kRight, test.frames);
        ExpectCursor(test.column, 4);
    }
}

TEST_F(KeyboardPlayTest, PicksWaitForABoardAtRestAndStopWithTheGame) {
    // While the exchange slides and its run vanishes, arrows still move the cursor
    // (shown under the pointer first) but Space picks nothing.
    Click(2, 3);
    Click(3, 3);
    ASSERT_TRUE(board.At(2, 3).exchanging);
    // The pointer is still on (3,3) from the second click. The first tap shows the cursor there
    // and the second moves it to (4,3).
    Taps({kRight, kRight});
    ExpectCursor(4, 3);
    RunFrame();
    RunFrame();  // the trade: the run starts vanishing
    ASSERT_GT(VanishingCount(), 0);
    Tap(PlayKeys::kPick);
    EXPECT_EQ(SelectedCount(), 0);
    // Both clicks come from the mouse; the refused Space adds none.
    EXPECT_EQ(PlayCount(SoundId::Click), 2);

    // Long enough for the board to come to rest, so that from here on only the end of the game can
    // hold the keys back.
    for (int frame = 0; frame < 200; ++frame) RunFrame();
    PlayState::gameOver = true;  // the name entry has the keys now
    Taps({kLeft, PlayKeys::kPick, PlayKeys::kPickToo});
    // The cursor was visible before the game ended; it is now hidden, and none of the three keys
    // brings it back.
    EXPECT_FALSE(boardCursor.shown);
    EXPECT_EQ(SelectedCount(), 0);
    EXPECT_EQ(PlayCount(SoundId::Click), 2);
}

}  // namespace
}  // namespace boardtest
