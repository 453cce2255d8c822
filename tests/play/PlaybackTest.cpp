// Recorded games played back through the same rules, chosen deals, and what neither
// may do to the high-score tables.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "board/Board.h"
#include "board/BoardLocal.h"
#include "board/ButtonBarLayout.h"
#include "kit/KControls.h"
#include "kit/KScreen.h"
#include "play/HighScores.h"
#include "play/Play.h"
#include "play/Playback.h"
#include "play/Recording.h"
#include "common/Prefs.h"
#include "testing/RunMoves.h"

namespace {

int CellX(int column) { return kBoardLeftPx + column * kCellPitchPx + kCellPitchPx / 2; }
int CellY(int row) { return kBoardTopPx + row * kCellPitchPx + kCellPitchPx / 2; }

struct BarCentre {
    int x, y;
};
BarCentre CentreOf(ButtonAction a) {
    const KRect& r = kBarButtons[static_cast<int>(a)].rect;
    return {(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2};
}

// What a cell holds, for comparing final boards.
std::vector<int> Contents() {
    std::vector<int> cells;
    for (const Cell& c : board.cells) {
        cells.push_back(c.occupied ? c.kind : -1);
        cells.push_back(static_cast<int>(c.special));
    }
    return cells;
}

class PlaybackTest : public PlayTest {
protected:
    void TearDown() override {
        ResetPlayback();
        PlayTest::TearDown();
    }

    std::string RecordingPath() const { return Folder() + "/game.zrec"; }

    // A player that makes a move every eight frames when the board shows one, asks
    // for a hint, pauses and picks a gem while paused.
    void PlayMoves(int frame) {
        const int phase = frame % 8;
        if (phase == 1) {
            const auto moves = testmoves::ExchangesThatMakeRuns();
            pending_ = moves.empty() ? std::array<int, 4>{-1, -1, -1, -1} : moves[(frame / 8) % moves.size()];
            if (pending_[0] >= 0) ClickAt(CellX(pending_[0]), CellY(pending_[1]));
        } else if (phase == 3 && pending_[0] >= 0) {  // a frame between, for the release
            ClickAt(CellX(pending_[2]), CellY(pending_[3]));
        }
        if (frame == 20) {
            const BarCentre hint = CentreOf(ButtonAction::Hint);
            ClickAt(hint.x, hint.y);
        }
        if (frame == 43) Tap(KKey::P);
        if (frame == 46) ClickAt(CellX(3), CellY(3));  // no pick while paused
        if (frame == 50) Tap(KKey::P);
        // The mouse wanders between presses: only where it is at each frame counts.
        if (phase == 5) Headless::SetMouse(frame % 640, (frame * 7) % 480);
    }

    // Records one game of the mode; returns its line.
    std::string Record(GameMode mode, const std::function<void(int)>& end, uint32_t msPerFrame, int maxFrames) {
        RecordFirstGame(RecordingPath());
        RunGame(
            mode,
            [&](int frame) {
                PlayMoves(frame);
                end(frame);
            },
            msPerFrame, maxFrames);
        recordedBoard_ = Contents();
        recordedScore_ = PlayState::score;
        recordedEnd_ = EndState();
        return LastGameSummary();
    }

    Recording ReadRecording() {
        std::ifstream file(RecordingPath(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        Recording recording;
        std::string problem;
        EXPECT_TRUE(DecodeRecording(bytes.data(), bytes.size(), recording, problem)) << problem;
        return recording;
    }

    // Replays the recording while the test's own player presses everything it can;
    // returns the replay's line.
    std::string Replay(const Recording& recording, const std::function<void(int)>& viewer = nullptr) {
        ResetPlayback();
        ReplayRecording(recording, true);
        Prefs::difficulty = recording.difficulty;
        RunGame(
            recording.mode,
            [&](int frame) {
                if (viewer) {
                    viewer(frame);
                    return;
                }
                Hold(KKey::F1);  // would deal anew every frame if it reached the game
                ClickAt(CellX(frame % kBoardColumns), CellY(frame % kBoardRows));
            },
            10, 5000);
        Release(KKey::F1);
        return LastGameSummary();
    }

    void ExpectReplayMatches(const std::string& recordedLine) {
        ASSERT_FALSE(recordedLine.empty());
        EXPECT_GT(recordedScore_, 0u) << "the scripted player should have scored";
        const Recording recording = ReadRecording();
        const std::string replayedLine = Replay(recording);
        EXPECT_TRUE(ReplayPlayedWhole());
        EXPECT_EQ(replayedLine, recordedLine);
        EXPECT_EQ(Contents(), recordedBoard_);
        EXPECT_EQ(PlayState::score, recordedScore_);
        EXPECT_EQ(EndState(), recordedEnd_) << "clock, result, over";
    }

    // What the line does not show: how the clock stood and whether the game was over.
    static std::array<int64_t, 3> EndState() {
        return {PlayState::clock, PlayState::result, PlayState::gameOver ? 1 : 0};
    }
    std::array<int64_t, 3> recordedEnd_ = {};

    std::array<int, 4> pending_ = {-1, -1, -1, -1};
    std::vector<int> recordedBoard_;
    uint32_t recordedScore_ = 0;
};

TEST_F(PlaybackTest, OneMinuteGameEndedByItsClockReplaysToTheSameLineAndBoard) {
    int overAt = 0;
    const std::string line = Record(
        GameMode::OneMinute,
        [&](int frame) {
            if (PlayState::gameOver && overAt == 0) overAt = frame;
            if (overAt != 0 && frame == overAt + 80) Tap(KKey::Escape);
        },
        100, 1200);
    EXPECT_NE(line.find("mode one-minute, difficulty 1, score "), std::string::npos) << line;
    ExpectReplayMatches(line);
}

TEST_F(PlaybackTest, FiveMinuteGameLeftWithTheLeaveButtonReplaysToTheSameLineAndBoard) {
    Prefs::difficulty = 2;
    const std::string line = Record(
        GameMode::FiveMinutes,
        [&](int frame) {
            if (frame == 200) {
                const BarCentre leave = CentreOf(ButtonAction::Leave);
                ClickAt(leave.x, leave.y);
            }
        },
        40, 400);
    EXPECT_NE(line.find("mode five-minutes, difficulty 2,"), std::string::npos) << line;
    ExpectReplayMatches(line);
}

TEST_F(PlaybackTest, MillionRaceWithANewGameAndEscapeReplaysToTheSameLineAndBoard) {
    const std::string line = Record(
        GameMode::Million,
        [&](int frame) {
            if (frame == 60) {
                const BarCentre newGame = CentreOf(ButtonAction::NewGame);
                ClickAt(newGame.x, newGame.y);
            }
            if (frame == 70) Tap(KKey::F1);
            if (frame == 180) Tap(KKey::Escape);
        },
        30, 400);
    EXPECT_NE(line.find("mode million,"), std::string::npos) << line;
    ExpectReplayMatches(line);
}

TEST_F(PlaybackTest, RelaxedGameWithANamedPlaceReplaysAgainstItsOwnPlacesAndLeavesTheTablesAlone) {
    const std::string name = "ab";
    int endedAt = 0;
    size_t typed = 0;
    const std::string line = Record(
        GameMode::Relaxed,
        [&](int frame) {
            if (frame == 120) PlayState::score += 5000;  // a place: 1000 is third at difficulty 1
            if (frame == 125) Tap(KKey::Escape);         // ends the relaxed game and asks for the name
            if (PlayState::gameOver && endedAt == 0) endedAt = frame;
            if (endedAt != 0 && frame > endedAt + 60 && frame % 3 == 0 && typed <= name.size()) {
                Tap(typed < name.size() ? static_cast<uint8_t>(KKey::A + (name[typed] - 'a')) : KKey::Return);
                ++typed;
            }
            if (endedAt != 0 && frame == endedAt + 90) Tap(KKey::Escape);
        },
        50, 600);
    ASSERT_NE(endedAt, 0);
    // The recorded game was an ordinary one: it took its place.
    const HighScoreEntry& won = highScoreTables[int(GameMode::Relaxed)].entries[3];
    char wonName[kHighScoreNameBytes + 1];
    CopyEntryName(won, wonName);
    EXPECT_EQ(std::string(wonName), name);

    const Recording recording = ReadRecording();
    EXPECT_FALSE(recording.chosenDeal);
    EXPECT_EQ(recording.places[2], 1000u);
    // The player's own table now would rank the game differently; the replay must not care.
    for (HighScoreEntry& e : highScoreTables[int(GameMode::Relaxed)].entries) e.score = 900000;
    const HighScoreTable before = highScoreTables[int(GameMode::Relaxed)];
    ResetPlayback();
    ReplayRecording(recording, true);
    Prefs::difficulty = recording.difficulty;
    int replayEndedAt = 0;
    RunGame(
        GameMode::Relaxed,
        [&](int frame) {
            if (frame == 120) PlayState::score += 5000;  // as the test gave it to the recorded game
            if (PlayState::gameOver && replayEndedAt == 0) replayEndedAt = frame;
        },
        10, 5000);
    EXPECT_TRUE(ReplayPlayedWhole());
    EXPECT_EQ(LastGameSummary(), line);
    EXPECT_EQ(Contents(), recordedBoard_);
    EXPECT_EQ(replayEndedAt, endedAt);
    EXPECT_EQ(std::string(pendingName).substr(0, name.size()), name);
    EXPECT_EQ(std::memcmp(&before, &highScoreTables[int(GameMode::Relaxed)], sizeof before), 0);
}

TEST_F(PlaybackTest, AViewerLeavesTheReplayWithEscapeAndNoLineIsPrinted) {
    const std::string line = Record(
        GameMode::OneMinute,
        [&](int frame) {
            if (frame == 150) Tap(KKey::Escape);
        },
        100, 400);
    ASSERT_FALSE(line.empty());
    int frames = 0;
    Replay(ReadRecording(), [&](int frame) {
        frames = frame;
        if (frame == 30) Tap(KKey::Escape);
    });
    EXPECT_EQ(LastReplayEnd(), ReplayEnd::Left);
    EXPECT_TRUE(LastGameSummary().empty());
    EXPECT_LE(frames, 32);
}

// On the virtual clock: the replay waits out what its frames took when recorded,
// up to a quarter second a frame (longer was a stall, not play); fast, it does not.
TEST_F(PlaybackTest, AReplayKeepsTheRecordedPaceUnlessFast) {
    RecordFirstGame(RecordingPath());
    const int frames = RunGame(GameMode::OneMinute, [&](int frame) {
        if (frame == 20) Headless::AdvanceClockMs(5000);  // one long stall
        if (frame == 40) Tap(KKey::Escape);
    });
    const Recording recording = ReadRecording();
    ASSERT_EQ(recording.frameCount, uint64_t(frames) + 1);  // the leave's frame is not shown
    uint64_t recordedMs = 0, longestMs = 0;
    for (const FrameRun& run : recording.runs) {
        recordedMs += uint64_t(run.frame.milliseconds) * run.repeats;
        longestMs = std::max<uint64_t>(longestMs, run.frame.milliseconds);
    }
    EXPECT_EQ(longestMs, 5100u);
    const uint64_t pacedMs = recordedMs - (5100 - 250);
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "paced");
        ResetPlayback();
        ReplayRecording(recording, fast);
        const uint64_t startUs = Headless::ClockUs();
        RunGame(
            GameMode::OneMinute, [](int) {}, 1);
        const uint64_t tookMs = (Headless::ClockUs() - startUs) / 1000;
        EXPECT_TRUE(ReplayPlayedWhole());
        if (fast) {
            EXPECT_LT(tookMs, 1000u);  // the spin into the game and one virtual ms a frame
        } else {
            // Every frame's time but the stall's, cut to 250 ms; then the spin into the game.
            EXPECT_GE(tookMs, pacedMs);
            EXPECT_LT(tookMs, pacedMs + 1000);
        }
    }
}

TEST_F(PlaybackTest, AGameThatEndsBeforeItsRecordingIsToldAndPrintsNoLine) {
    Record(
        GameMode::OneMinute,
        [&](int frame) {
            if (frame == 60) Tap(KKey::Escape);
        },
        100, 400);
    Recording recording = ReadRecording();
    // Frames after the game's own end: rules that end the game sooner look the same.
    for (int i = 0; i < 20; ++i) recording.Append({});
    testing::internal::CaptureStderr();
    Replay(recording, [](int) {});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LastReplayEnd(), ReplayEnd::FellShort);
    EXPECT_TRUE(LastGameSummary().empty());
    EXPECT_NE(said.find("does not replay here"), std::string::npos) << said;
}

TEST_F(PlaybackTest, AChosenDealDealsItsBoardAndTakesNoPlace) {
    const std::string dealt = DealtBoardText(4242);
    EXPECT_EQ(DealtBoardText(4242), dealt);
    EXPECT_NE(DealtBoardText(4243), dealt);
    DealtBoardText(4242);
    const std::vector<int> dealtBoard = Contents();

    const HighScoreTable before = highScoreTables[int(GameMode::OneMinute)];
    ChooseDeal(4242);
    RecordFirstGame(RecordingPath());
    std::vector<int> firstBoard;
    bool askedForName = false;
    RunGame(GameMode::OneMinute, [&](int frame) {
        if (frame == 1) {
            firstBoard = Contents();
            PlayState::score = 100000;
            PlayState::clock = 0;
        }
        askedForName = askedForName || (PlayState::gameOver && ResultQualifies());
        if (frame > 80 && frame < 90) Tap(frame % 2 ? KKey::A : KKey::Return);
        if (frame == 95) Tap(KKey::Escape);
    });
    EXPECT_EQ(firstBoard, dealtBoard);
    EXPECT_TRUE(PlayState::gameOver);
    EXPECT_FALSE(askedForName);
    EXPECT_EQ(std::memcmp(&before, &highScoreTables[int(GameMode::OneMinute)], sizeof before), 0);
    EXPECT_TRUE(ReadRecording().chosenDeal);
}

TEST_F(PlaybackTest, OnlyTheFirstGameOfARunIsRecorded) {
    RecordFirstGame(RecordingPath());
    RunGame(GameMode::OneMinute, [&](int frame) {
        if (frame == 20) Tap(KKey::Escape);
    });
    const uint64_t firstFrames = ReadRecording().frameCount;
    RunGame(GameMode::OneMinute, [&](int frame) {
        if (frame == 60) Tap(KKey::Escape);
    });
    EXPECT_EQ(ReadRecording().frameCount, firstFrames);
    EXPECT_EQ(ReadRecording().mode, GameMode::OneMinute);
}

}  // namespace
