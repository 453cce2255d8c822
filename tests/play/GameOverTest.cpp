// The end of a game: the overlay, the name entry and what it writes.
#include <cstring>
#include <string>

#include "PlayTestSupport.h"
#include "kit/KControls.h"
#include "kit/KScreen.h"
#include "play/HighScores.h"
#include "play/Play.h"

namespace {
// Difficulty 1 of the one-minute table starts as 300, 200, 100.
constexpr int kFirstPlace = 3;

// Knows only lower-case letters, space, Enter and Backspace: 'd' gives KKey::A + 3. A capital has
// to be lowered by the caller, or the subtraction lands outside the letters.
uint8_t KeyOf(char c) {
    if (c == ' ') return KKey::Space;
    if (c == '\n') return KKey::Return;
    if (c == '\b') return KKey::Backspace;
    return static_cast<uint8_t>(KKey::A + (c - 'a'));
}

// A stored name may fill its whole field without a terminator, so the buffer has one byte more
// than the field.
std::string NameOf(const HighScoreEntry& e) {
    char name[kHighScoreNameBytes + 1];
    CopyEntryName(e, name);
    return name;
}

class GameOverTest : public PlayTest {
protected:
    // A one-minute game that ends at frame 11 with this score, its keys typed one a
    // frame from the first frame the entry reads them ('\n' Enter, '\b' Backspace);
    // then Escape leaves (two frames later, or after overlay frame leaveAfter). `more`
    // runs after each frame.
    int PlayAndType(
        uint32_t score, const std::string& keys, const std::function<void(int)>& more = [](int) {},
        int leaveAfter = 0) {
        size_t typed = 0;
        int doneAt = 0;
        return RunGame(GameMode::OneMinute, [&](int frame) {
            if (frame == 1) {
                InstallMarkerOverlays();
                PlayState::score = score;
                // The clock still waits for its next whole second. At 100 ms a frame that step
                // comes in frame 11, finds 0 and ends the game with the score set here.
                PlayState::clock = 0;
            }
            // This runs after the frame, so a key tapped at overlay frame 50 is read in frame 51.
            // For "ab" the taps fall on frames 50 and 51, doneAt on 52 and Escape on 54. With no
            // keys, the test for 50 in the second branch keeps Escape from being pressed before
            // the game has even ended.
            if (FramesSinceGameOver() >= 50 && typed < keys.size())
                Tap(KeyOf(keys[typed++]));
            else if (typed == keys.size() && doneAt == 0 && FramesSinceGameOver() >= 50)
                doneAt = frame;
            more(frame);
            // A leaveAfter other than 0 replaces the two-frame rule entirely, so keys still
            // untyped at that frame may be cut off.
            if (leaveAfter ? FramesSinceGameOver() == leaveAfter : doneAt != 0 && frame == doneAt + 2)
                Tap(KKey::Escape);
        });
    }
};
}  // namespace

TEST_F(GameOverTest, KeysAreReadFromThe51stFrameOfTheOverlay) {
    int cursorAt50 = -1, cursorAt51 = -1;
    RunGame(GameMode::OneMinute, [&](int frame) {
        if (frame == 1) {
            PlayState::score = 5000;
            PlayState::clock = 0;
        }
        if (PlayState::gameOver) Tap(KKey::A);  // held from the end on
        if (FramesSinceGameOver() == 50) cursorAt50 = nameCursor;
        if (FramesSinceGameOver() == 51) {
            cursorAt51 = nameCursor;
            // Leaving on the first frame that reads a key keeps the name at the one letter checked
            // below.
            KScreen::RequestQuit();
        }
    });
    EXPECT_EQ(cursorAt50, 0);
    EXPECT_EQ(cursorAt51, 1);
    EXPECT_STREQ(pendingName, "a");
}

// The name holds 19 characters and the cursor stops at 18, the last of them. Keys 19, 20 and 21
// all write index 18, so the final "b" is what stays there.
TEST_F(GameOverTest, TheTwentiethCharacterReplacesTheNineteenth) {
    PlayAndType(5000, std::string(20, 'a') + "b");
    EXPECT_EQ(std::string(pendingName), std::string(18, 'a') + "b");
    EXPECT_EQ(nameCursor, 18);
}

// Both taps fall between the same two frames, so the entry finds A and B down in one reading and
// takes a single letter from it.
TEST_F(GameOverTest, TwoLettersHeldTogetherTypeTheLastOne) {
    PlayAndType(5000, "", [&](int) {
        if (FramesSinceGameOver() == 50) {
            Tap(KKey::A);
            Tap(KKey::B);
        }
    });
    EXPECT_STREQ(pendingName, "b");
}

// An empty name is accepted like any other. 5000 beats 300, so the old places move down one and
// the 100 drops out of the table.
TEST_F(GameOverTest, EnterWithAnEmptyNameInsertsAnEmptyName) {
    PlayAndType(5000, "\n");
    const HighScoreTable& t = highScoreTables[0];
    EXPECT_EQ(t.entries[kFirstPlace].score, 5000u);
    EXPECT_EQ(NameOf(t.entries[kFirstPlace]), "");
    EXPECT_EQ(t.entries[kFirstPlace + 1].score, 300u);
    EXPECT_EQ(t.entries[kFirstPlace + 2].score, 200u);
    EXPECT_TRUE(PlayState::nameEntered);
}

// pendingName and nameCursor outlive a game. The second game types only "d" behind the "abc" still
// standing there, and its 6000 pushes the first entry to second place.
TEST_F(GameOverTest, TheNameStandsTypedInTheNextGamesEntry) {
    PlayAndType(5000, "abc\n");
    ASSERT_EQ(NameOf(highScoreTables[0].entries[kFirstPlace]), "abc");
    PlayAndType(6000, "d\n");
    EXPECT_EQ(NameOf(highScoreTables[0].entries[kFirstPlace]), "abcd");
    EXPECT_EQ(highScoreTables[0].entries[kFirstPlace].score, 6000u);
    EXPECT_EQ(NameOf(highScoreTables[0].entries[kFirstPlace + 1]), "abc");
    EXPECT_EQ(nameCursor, 4);
}

// Only Enter moves the name into the table. Escape leaves the typed letters in pendingName, but
// the table stays equal to the initial one byte for byte.
TEST_F(GameOverTest, EscapeWhileTypingWritesNothing) {
    PlayAndType(5000, "ab");
    EXPECT_STREQ(pendingName, "ab");
    EXPECT_EQ(std::memcmp(&highScoreTables[0], &initialHighScores[0], sizeof(HighScoreTable)), 0);
    EXPECT_FALSE(PlayState::nameEntered);
}

// The cursor must stop at 0, since one step lower would index in front of the name. The whole
// buffer is compared, not just the text up to its terminator.
TEST_F(GameOverTest, BackspaceOnAnEmptyNameChangesNothing) {
    PlayAndType(5000, "\b\b");
    EXPECT_EQ(nameCursor, 0);
    EXPECT_EQ(std::memcmp(pendingName, std::string(sizeof pendingName, '\0').data(), sizeof pendingName), 0);
    EXPECT_EQ(std::memcmp(&highScoreTables[0], &initialHighScores[0], sizeof(HighScoreTable)), 0);
    EXPECT_EQ(PlayState::result, 5000u);
    EXPECT_TRUE(PlayState::gameOver);
}

// After 19 letters the cursor stands on the filled last position instead of behind it. Backspace
// must clear the "s" there and not step back to the "r", so that "t" takes index 18.
TEST_F(GameOverTest, BackspaceAfterNineteenCharactersRemovesOnlyTheLast) {
    PlayAndType(5000, "abcdefghijklmnopqrs\bt\n");
    EXPECT_EQ(NameOf(highScoreTables[0].entries[kFirstPlace]), "abcdefghijklmnopqrt");
}

TEST_F(GameOverTest, WithoutAPlaceTheGameOverPictureGrowsInAndStays) {
    Headless::Rgb atFrame25{}, atFrame51{}, atFrame90{};
    // 50 is below the third place's 100, so no name is asked for. Passing 90 holds Escape back,
    // which would otherwise come at overlay frame 52, before the later readings.
    PlayAndType(
        50, "",
        [&](int frame) {
            if (frame == 1) InstallPlainAtlas();
            if (FramesSinceGameOver() == 25) atFrame25 = Headless::ReadPixel(kOverlayCentreX, kOverlayCentreY);
            if (FramesSinceGameOver() == 51) atFrame51 = Headless::ReadPixel(kOverlayCentreX, kOverlayCentreY);
            if (FramesSinceGameOver() == 90) atFrame90 = Headless::ReadPixel(kOverlayCentreX, kOverlayCentreY);
        },
        90);
    EXPECT_NE(atFrame25, kGameOverMarker);  // half faded in
    EXPECT_EQ(atFrame51, kGameOverMarker);
    EXPECT_EQ(atFrame90, kGameOverMarker);
}

// The score is still 0 when the game is left, so it earns no place. The centre is read after each
// frame up to 80, so an overlay that showed only briefly would be counted too.
TEST_F(GameOverTest, RelaxedWithoutAPlaceShowsNoOverlay) {
    int sawMarker = 0;
    int endedAt = 0;
    RunGame(GameMode::Relaxed, [&](int frame) {
        if (frame == 1) InstallMarkerOverlays();
        if (frame == 5) ClickAt(297, 451);  // the leave button ends a relaxed game
        if (PlayState::gameOver && endedAt == 0) endedAt = frame;
        const Headless::Rgb centre = Headless::ReadPixel(kOverlayCentreX, kOverlayCentreY);
        if (centre == kGameOverMarker || centre == kNameEntryMarker) ++sawMarker;
        if (frame == 80) KScreen::RequestQuit();
    });
    // The click made after frame 5 is acted on in the next frame.
    EXPECT_EQ(endedAt, 6);
    EXPECT_TRUE(PlayState::nameEntered);
    EXPECT_EQ(sawMarker, 0);
}

TEST_F(GameOverTest, AResultThatComesToEarnAPlaceTurnsTheOverlayIntoTheNameEntry) {
    Headless::Rgb before{}, after{};
    int typedFrom = 0;
    RunGame(GameMode::OneMinute, [&](int frame) {
        if (frame == 1) {
            InstallMarkerOverlays();
            PlayState::score = 50;  // no place
            PlayState::clock = 0;
        }
        if (FramesSinceGameOver() == 60) {
            before = Headless::ReadPixel(kOverlayCentreX, kOverlayCentreY);
            // The result goes on following the score after the end. 500 beats all three places, so
            // the game now qualifies; the pixel above is read first, while the old picture stands.
            PlayState::score = 500;  // a clear that finished late
        }
        if (FramesSinceGameOver() == 75) {
            after = Headless::ReadPixel(kOverlayCentreX, kOverlayCentreY);
            typedFrom = frame;
            // The switch came only 15 frames ago, yet this key counts: the 50-frame wait runs from
            // the end of the game and does not start again with the name entry.
            Tap(KKey::X);
        }
        if (typedFrom != 0 && frame == typedFrom + 1) Tap(KKey::Escape);
    });
    EXPECT_EQ(before, kGameOverMarker);
    EXPECT_EQ(after, kNameEntryMarker);
    EXPECT_STREQ(pendingName, "x");
}

// Typed faster than the frames come, each key down and up at once (Shift around a
// capital): no key is lost or doubled, and they arrive in their order.
TEST_F(GameOverTest, ANameTypedAtTwelveMillisecondsAKeyArrivesWhole) {
    const std::string typed = "Dora Tester";
    constexpr uint64_t kUsPerKey = 12000;
    constexpr uint32_t kMsPerFrame = 16;
    uint64_t startUs = 0;
    size_t next = 0;
    int enterAt = 0;
    RunGame(
        GameMode::OneMinute,
        [&](int frame) {
            if (frame == 1) {
                PlayState::score = 5000;
                PlayState::clock = 0;
            }
            if (FramesSinceGameOver() == 51) startUs = Headless::ClockUs();  // the entry reads keys
            // Keys are due every 12 ms but frames come every 16, so a frame may have to deliver
            // two. Counted from the start, the frame at 48 ms sends the keys due at 36 and 48.
            while (startUs != 0 && next < typed.size() && startUs + next * kUsPerKey <= Headless::ClockUs()) {
                const char c = typed[next++];
                const bool capital = c >= 'A' && c <= 'Z';
                if (capital) testkeys::SetKitKey(KKey::LeftShift, true);
                const uint8_t key = KeyOf(capital ? char(c - 'A' + 'a') : c);
                testkeys::SetKitKey(key, true);
                testkeys::SetKitKey(key, false);
                if (capital) testkeys::SetKitKey(KKey::LeftShift, false);
                // Enter waits three frames after the last letter, and Escape three more after
                // Enter, so neither can overtake keys still to be read.
                if (next == typed.size()) enterAt = frame + 3;
            }
            if (frame == enterAt) {
                testkeys::SetKitKey(KKey::Return, true);
                testkeys::SetKitKey(KKey::Return, false);
            }
            if (enterAt != 0 && frame == enterAt + 3) Tap(KKey::Escape);
        },
        kMsPerFrame);
    // Shift has no effect on the stored letters: the capitals arrive as "d" and "t".
    EXPECT_EQ(NameOf(highScoreTables[0].entries[kFirstPlace]), "dora tester");
    EXPECT_TRUE(PlayState::nameEntered);
}
