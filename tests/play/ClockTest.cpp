// The modes' clocks, run through whole games on the virtual clock.
#include <ctime>

#include "PlayTestSupport.h"
#include "kit/KControls.h"
#include "kit/KScreen.h"
#include "play/Play.h"

namespace {
int32_t MinutesOfTheDayNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 60 + local.tm_min;
}

class ClockTest : public PlayTest {};
}  // namespace

constexpr int32_t kTimeOfDay = -1;  // the relaxed clock reads the time from its first frame

struct ClockStart {
    GameMode mode;
    int32_t clock;
    int32_t multiplier;
};

class ClockStartTest : public PlayTest, public ::testing::WithParamInterface<ClockStart> {};

TEST_P(ClockStartTest, ModeStartsAtItsValue) {
    const ClockStart& c = GetParam();
    int32_t clockSeen = -1;
    PlayState::clock = 12345;  // left from an earlier game
    const int32_t minutesBefore = MinutesOfTheDayNow();
    RunGame(c.mode, [&](int frame) {
        if (frame == 1) {
            clockSeen = PlayState::clock;
            KScreen::RequestQuit();
        }
    });
    if (c.clock == kTimeOfDay) {
        EXPECT_TRUE(clockSeen == minutesBefore || clockSeen == MinutesOfTheDayNow()) << clockSeen;
    } else {
        EXPECT_EQ(clockSeen, c.clock);
    }
    EXPECT_EQ(PlayState::scoreMultiplier, c.multiplier);
    EXPECT_EQ(PlayState::mode, c.mode);
}

INSTANTIATE_TEST_SUITE_P(Modes, ClockStartTest,
                         ::testing::Values(ClockStart{GameMode::OneMinute, 60, 1},
                                           ClockStart{GameMode::FiveMinutes, 300, 1},
                                           ClockStart{GameMode::Million, 0, 100},
                                           ClockStart{GameMode::Relaxed, kTimeOfDay, 1}));

// 100 ms a frame: ten frames are one second of play.
TEST_F(ClockTest, OneMinuteStepsEverySecondAndEndsAtTheSixtyFirst) {
    std::vector<int32_t> clockAt(700, -1);
    int endedAt = 0;
    uint32_t resultAtEnd = 0;
    RunGame(GameMode::OneMinute, [&](int frame) {
        clockAt[frame] = PlayState::clock;
        if (frame == 600) PlayState::score = 4321;  // what the player has when time runs out
        if (PlayState::gameOver && endedAt == 0) {
            endedAt = frame;
            resultAtEnd = PlayState::result;
        }
        if (frame == 620) KScreen::RequestQuit();
    });
    EXPECT_EQ(clockAt[1], 60);
    EXPECT_EQ(clockAt[10], 60);  // 900 ms of play
    EXPECT_EQ(clockAt[11], 59);  // one second
    EXPECT_EQ(clockAt[21], 58);
    EXPECT_EQ(clockAt[600], 1);
    EXPECT_EQ(clockAt[601], 0);  // sixty seconds
    EXPECT_EQ(clockAt[610], 0);
    EXPECT_EQ(endedAt, 611);  // the step of the 61st second finds 0
    EXPECT_EQ(resultAtEnd, 4321u);
    EXPECT_EQ(clockAt[620], 0);
}

TEST_F(ClockTest, AStallCountsAsAQuarterSecondOfPlay) {
    // Ten seconds between frames (a debugger, the window in the background): each
    // counts as 250 ms, so the clock makes one step per four frames.
    std::vector<int32_t> clockAt(20, -1);
    RunGame(
        GameMode::FiveMinutes,
        [&](int frame) {
            clockAt[frame] = PlayState::clock;
            if (frame == 9) KScreen::RequestQuit();
        },
        10000);
    EXPECT_EQ(clockAt[4], 300);
    EXPECT_EQ(clockAt[5], 299);
    EXPECT_EQ(clockAt[9], 298);
}

TEST_F(ClockTest, MillionEndsOnlyAboveAMillionAndRanksTheSecondsTaken) {
    int endedAt = 0;
    int32_t clockAtTheMillion = -1;
    RunGame(
        GameMode::Million,
        [&](int frame) {
            // 250 ms a frame: a step every fourth frame.
            if (frame == 1) PlayState::clock = 5998;  // close to a hundred minutes
            if (frame == 20) PlayState::score = 1000000;
            if (frame == 40) {
                clockAtTheMillion = PlayState::clock;
                PlayState::score = 1000001;
            }
            if (PlayState::gameOver && endedAt == 0) endedAt = frame;
            if (frame == 60) KScreen::RequestQuit();
        },
        250);
    EXPECT_EQ(clockAtTheMillion, 5998 + 9);  // exactly a million went on counting
    EXPECT_GE(clockAtTheMillion, 6000);      // and past 100:00
    EXPECT_EQ(endedAt, 41);                  // the first step with 1,000,001
    EXPECT_EQ(PlayState::result, uint32_t(clockAtTheMillion));
    EXPECT_EQ(PlayState::clock, clockAtTheMillion);  // the stopped clock stays
}

TEST_F(ClockTest, RelaxedShowsTheTimeOfDayAndNeverEnds) {
    int32_t before = MinutesOfTheDayNow(), seen = -1, after = -1;
    PlayState::result = 5000;  // left by an earlier game
    uint32_t resultAtFirstFrame = 1;
    RunGame(
        GameMode::Relaxed,
        [&](int frame) {
            if (frame == 1) {
                // The time of day and this game's result from the first frame on.
                seen = PlayState::clock;
                after = MinutesOfTheDayNow();
                resultAtFirstFrame = PlayState::result;
                PlayState::score = 777;
            }
            if (frame == 400) KScreen::RequestQuit();  // 100 s of play
        },
        250);
    EXPECT_TRUE(seen == before || seen == after) << seen;
    EXPECT_EQ(resultAtFirstFrame, 0u);
    EXPECT_FALSE(PlayState::gameOver);
    EXPECT_EQ(PlayState::result, 777u);  // follows the score
}

TEST_F(ClockTest, PausedTimeIsNeverCounted) {
    // P at frame 10, fifty pause frames of 100 ms, P again.
    constexpr int kPauseFrom = 11, kPauseTo = 60;
    std::vector<int32_t> clockAt(200, -1);
    std::vector<uint64_t> timeAt(200, 0);
    RunGame(GameMode::OneMinute, [&](int frame) {
        clockAt[frame] = PlayState::clock;
        if (frame == 10 || frame == kPauseTo) Tap(KKey::P);
        if (frame == 120) KScreen::RequestQuit();
    });
    EXPECT_EQ(clockAt[10], 60);
    for (int f = kPauseFrom; f <= kPauseTo; ++f) EXPECT_EQ(clockAt[f], 60) << "pause frame " << f;
    // 900 ms were played before the pause, so the step comes 100 ms of play after it.
    EXPECT_EQ(clockAt[kPauseTo + 1], 60);
    EXPECT_EQ(clockAt[kPauseTo + 2], 59);
    EXPECT_EQ(clockAt[kPauseTo + 12], 58);
}
