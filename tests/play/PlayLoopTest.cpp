// The play loop's keys and buttons: new game, pause, leave, Escape.
#include <cstring>
#include <string>

#include "PlayTestSupport.h"
#include "board/Board.h"
#include "board/ButtonBarLayout.h"
#include "kit/KControls.h"
#include "kit/KScreen.h"
#include "common/Banner.h"
#include "play/HighScores.h"
#include "play/Play.h"

namespace {
class PlayLoopTest : public PlayTest {
protected:
    static int CentreX(ButtonAction a) {
        const KRect& r = kBarButtons[static_cast<int>(a)].rect;
        return (r.x1 + r.x2) / 2;
    }
    static int CentreY(ButtonAction a) {
        const KRect& r = kBarButtons[static_cast<int>(a)].rect;
        return (r.y1 + r.y2) / 2;
    }
    void Press(ButtonAction a) { ClickAt(CentreX(a), CentreY(a)); }

    static bool SameKinds(const Board& a, const Board& b) {
        for (int i = 0; i < kBoardCells; ++i)
            if (a.cells[i].kind != b.cells[i].kind) return false;
        return true;
    }
};
}  // namespace

TEST_F(PlayLoopTest, HoldingF1DealsEveryFrameWithScoreAndClockAtTheStart) {
    int framesChecked = 0;
    int boardsChanged = 0;
    Board previous{};
    RunGame(GameMode::OneMinute, [&](int frame) {
        if (frame == 1) Hold(KKey::F1);
        if (frame >= 2) {
            EXPECT_EQ(PlayState::score, 0u) << frame;
            EXPECT_EQ(PlayState::clock, 60) << frame;
            if (!SameKinds(previous, board)) ++boardsChanged;
            ++framesChecked;
        }
        previous = board;
        PlayState::score = 500;                   // whatever the player had: the next deal clears it
        if (frame == 40) KScreen::RequestQuit();  // four seconds held
    });
    EXPECT_EQ(framesChecked, 39);
    EXPECT_GE(boardsChanged, 38);
}

TEST_F(PlayLoopTest, LeaveButtonWhilePausedEndsThePauseThenTheGame) {
    int lastPauseFrame = 0;
    const int frames = RunGame(GameMode::OneMinute, [&](int frame) {
        if (frame == 5) Tap(KKey::P);
        if (frame == 10) {
            Press(ButtonAction::Leave);
            lastPauseFrame = frame + 1;
        }
        if (frame == lastPauseFrame) {
            // A growing gem shows whether the board's rules run once more.
            board.cells[0].scale = 0.5f;
            board.cells[0].scaleRate = 0.1f;
        }
    });
    EXPECT_EQ(frames, lastPauseFrame);  // nothing shown after the pause frame that saw the press
    EXPECT_FLOAT_EQ(board.cells[0].scale, 0.6f);
    EXPECT_FALSE(PlayState::gameOver);
}

TEST_F(PlayLoopTest, EscapeInRelaxedWithAPlaceEndsTheGameAndASecondOneLeaves) {
    int endedAt = 0;
    const int frames = RunGame(GameMode::Relaxed, [&](int frame) {
        if (frame == 1) PlayState::score = 5000;  // above 1000, the third place at difficulty 1
        if (frame == 12) Tap(KKey::Escape);       // the result follows the score from frame 11
        if (PlayState::gameOver && endedAt == 0) endedAt = frame;
        if (frame == 20) Tap(KKey::Escape);
    });
    EXPECT_EQ(endedAt, 13);
    EXPECT_EQ(frames, 21);  // frame 21 is shown; frame 22 leaves before drawing
}

TEST_F(PlayLoopTest, EscapeLeavesAtOnceWithoutAPlace) {
    struct Case {
        GameMode mode;
        bool overFirst;       // the clock has ended the game before the Escape
        uint32_t leftResult;  // what the previous game of the run left as its result
        int escapeAt;
    };
    // The last case: a one-minute game earned 5000; a relaxed game with no points
    // must not offer that place in its first second.
    for (const Case c : {Case{GameMode::Relaxed, false, 0, 12}, Case{GameMode::OneMinute, false, 0, 12},
                         Case{GameMode::OneMinute, true, 0, 12}, Case{GameMode::Relaxed, false, 5000, 1}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.overFirst ? " over" : "") + " left " +
                     std::to_string(c.leftResult));
        PlayState::result = c.leftResult;
        const int frames = RunGame(c.mode, [&](int frame) {
            if (frame == 1 && c.overFirst) PlayState::clock = 0;
            if (frame == c.escapeAt) Tap(KKey::Escape);
        });
        EXPECT_EQ(frames, c.escapeAt + 1);
        EXPECT_EQ(PlayState::gameOver, c.overFirst);
        EXPECT_EQ(std::memcmp(highScoreTables, initialHighScores, sizeof highScoreTables), 0);
        TearDown();  // the next case needs a display of its own
        SetUp();
    }
}

TEST_F(PlayLoopTest, PDuringTheNameEntryTypesP) {
    int typedAt = 0;
    RunGame(GameMode::OneMinute, [&](int frame) {
        if (frame == 1) {
            PlayState::score = 5000;
            PlayState::clock = 0;
        }
        if (FramesSinceGameOver() == 50) Tap(KKey::P);
        if (typedAt == 0 && nameCursor == 1) {
            typedAt = FramesSinceGameOver();
            Tap(KKey::Escape);
        }
    });
    EXPECT_EQ(typedAt, 51);
    EXPECT_STREQ(pendingName, "p");
}

TEST_F(PlayLoopTest, NewGameButtonAfterTheGameEndsStartsAFreshGameOfTheSameMode) {
    bool freshGame = false;
    int32_t clockLater = -1;
    RunGame(GameMode::OneMinute, [&](int frame) {
        if (frame == 1) {
            PlayState::score = 50;
            PlayState::clock = 0;
        }
        if (frame == 30) {
            ASSERT_TRUE(PlayState::gameOver);
            Press(ButtonAction::NewGame);
        }
        if (frame == 31) {
            freshGame = !PlayState::gameOver && PlayState::score == 0 && PlayState::clock == 60 &&
                        PlayState::overlayFade == 0.0f && PlayState::mode == GameMode::OneMinute;
        }
        if (frame == 42) {
            clockLater = PlayState::clock;
            KScreen::RequestQuit();
        }
    });
    EXPECT_TRUE(freshGame);
    EXPECT_EQ(clockLater, 59);  // and its clock runs
}

TEST_F(PlayLoopTest, ClosingTheWindowDuringTheNameEntryDropsIt) {
    const HighScoreTable before = highScoreTables[0];
    int frames = RunGame(GameMode::OneMinute, [&](int frame) {
        if (frame == 1) {
            PlayState::score = 5000;
            PlayState::clock = 0;
        }
        if (FramesSinceGameOver() == 50) Tap(KKey::A);
        if (FramesSinceGameOver() == 52) {
            Tap(KKey::Return);  // too late: the window closes first
            Headless::PushQuitEvent();
        }
    });
    EXPECT_GT(frames, 60);
    EXPECT_EQ(std::memcmp(&before, &highScoreTables[0], sizeof before), 0);
    EXPECT_FALSE(PlayState::nameEntered);
}

TEST_F(PlayLoopTest, TheBannerIsHiddenAtTheStartAndStandsStillWhilePaused) {
    bannerAngle = 300.0f;  // a banner still running when the last game was left
    float atStart = 0.0f, pausedFrom = 0.0f, pausedTo = 0.0f, after = 0.0f;
    RunGame(GameMode::OneMinute, [&](int frame) {
        if (frame == 1) {
            atStart = bannerAngle;
            StartRedealBanner();
        }
        if (frame == 5) Tap(KKey::P);
        if (frame == 7) pausedFrom = bannerAngle;
        if (frame == 20) {
            pausedTo = bannerAngle;
            Tap(KKey::P);
        }
        if (frame == 25) {
            after = bannerAngle;
            KScreen::RequestQuit();
        }
    });
    EXPECT_LT(atStart, 0.0f);
    EXPECT_EQ(pausedFrom, 279.0f);  // drawn in frames 2..5, then the pause
    EXPECT_EQ(pausedTo, pausedFrom);
    EXPECT_GT(after, pausedTo);
}
