// Deals by number, recordings and replays. A recorded or replayed game holds its
// input and its time for each frame (kit), so that the rules read the same values
// however often they ask, and the replay reads exactly what the recording saw.
#include "play/Playback.h"

#include <cstdio>
#include <ctime>

#include "board/Board.h"
#include "board/Random.h"
#include "kit/FileAccess.h"
#include "kit/KControls.h"
#include "kit/KScreen.h"
#include "kit/KSystem.h"
#include "play/HighScores.h"
#include "common/GameFiles.h"
#include "common/Prefs.h"

namespace {
// More than this in one frame is a stall or a wait in the background: a replay does
// not sit through it again.
constexpr uint32_t kMaxPacedMsPerFrame = 250;

// Indexed by GameMode in GameSummaryLine, so the names must keep that enum's order; a new mode
// needs its name at the same index.
constexpr const char* kModeNames[kGameModeCount] = {"one-minute", "five-minutes", "million", "relaxed"};

// Kept apart from chosenSeed because 0 is a valid seed and cannot stand for "none chosen".
bool dealChosen = false;
uint32_t chosenSeed = 0;

std::string recordPath;
bool firstGameRecorded = false;
bool recordingThisGame = false;
Recording recording;
// The live time at the previous recorded frame. BeginPlayFrame stores only the difference from it.
uint32_t lastFrameMs = 0;

bool replaySet = false;
bool replayingThisGame = false;
bool replayFast = false;
bool replayLeft = false;
ReplayEnd replayEnd = ReplayEnd::Left;
Recording replay;
// The replay's cursor: the run being played, and in replayRepeat how many of its frames have been
// handed out. After the last frame of a run it still points at that run, with replayRepeat equal
// to the run's repeats.
size_t replayRun = 0;
uint32_t replayRepeat = 0;
uint32_t replayClockMs = 0;
uint32_t paceStartMs = 0;
// The play time due since paceStartMs, with each frame capped, unlike replayClockMs, which takes
// the full recorded time.
uint64_t pacedMs = 0;

std::string lastSummary;

const uint8_t kEscapeOnly[] = {KKey::Escape};

// Reads the mode, score and board still in place from the finished game, so it has to run before
// another deal replaces them. The flush gets the line out at once even when stdout is a pipe.
void PrintSummary() {
    lastSummary = GameSummaryLine();
    std::printf("%s\n", lastSummary.c_str());
    std::fflush(stdout);
}

void ReleaseHolds() {
    KControls::ReleaseFrame();
    KSystem::ReleaseMilliseconds();
}

// The old hold has to go first, or the clock would answer with the time held for the previous
// frame. The new reading is then held for the frame that begins.
uint32_t LiveMilliseconds() {
    KSystem::ReleaseMilliseconds();
    const uint32_t now = KSystem::GetMilliseconds();
    KSystem::HoldMilliseconds(now);
    return now;
}

bool NextReplayFrame() {
    // Steps over runs that are used up. A run of 3 frames is left only on the fourth call, when
    // replayRepeat is 3.
    while (replayRun < replay.runs.size() && replayRepeat >= replay.runs[replayRun].repeats) {
        ++replayRun;
        replayRepeat = 0;
    }
    if (replayRun == replay.runs.size()) return false;
    const RecordedFrame& frame = replay.runs[replayRun].frame;
    ++replayRepeat;
    replayClockMs += frame.milliseconds;
    KSystem::HoldMilliseconds(replayClockMs);
    KControls::HoldFrame(frame.input, false);
    // Pacing compares the total due with the total elapsed since the start, so one late frame is
    // caught up by shorter sleeps later. With ten frames of 16 ms played and 150 ms elapsed, it
    // sleeps 10 ms. A recorded frame of 5000 ms moves the game's clock by 5000 but the pace by
    // 250.
    if (!replayFast) {
        pacedMs += frame.milliseconds < kMaxPacedMsPerFrame ? frame.milliseconds : kMaxPacedMsPerFrame;
        const uint32_t elapsed = KSystem::GetPreciseMilliseconds() - paceStartMs;
        if (pacedMs > elapsed) KSystem::Sleep(static_cast<uint32_t>(pacedMs - elapsed));
    }
    return true;
}

// Walks on from the cursor in local copies, leaving the cursor alone. The walk is needed because a
// game that ends on its last recorded frame asks for no further one, so the cursor still rests on
// the last run.
bool ReplayConsumedWhole() {
    size_t run = replayRun;
    uint32_t repeat = replayRepeat;
    while (run < replay.runs.size() && repeat >= replay.runs[run].repeats) {
        ++run;
        repeat = 0;
    }
    return run == replay.runs.size();
}
}  // namespace

void ChooseDeal(uint32_t seed) {
    dealChosen = true;
    chosenSeed = seed;
}

uint32_t DailySeed() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // Each date field gets its own decimal places; tm_year counts from 1900 and tm_mon from 0. A
    // tm_year of 130, tm_mon of 2 and tm_mday of 7 give 20300307.
    return static_cast<uint32_t>((utc.tm_year + 1900) * 10000 + (utc.tm_mon + 1) * 100 + utc.tm_mday);
}

void RecordFirstGame(const std::string& path) {
    recordPath = path;
    firstGameRecorded = false;
}

// Only arms the replay; PrepareGamePlayback starts it. The recording is copied, so the caller's
// may go away. The end reads Left until EndGamePlayback decides otherwise.
void ReplayRecording(const Recording& recorded, bool fast) {
    replay = recorded;
    replaySet = true;
    replayFast = fast;
    replayEnd = ReplayEnd::Left;
}

ReplayEnd LastReplayEnd() { return replayEnd; }

bool ReplayPlayedWhole() { return replayEnd == ReplayEnd::Whole; }

void ResetPlayback() {
    ReleaseHolds();
    KScreen::SetPaced(true);
    RankResultsLive();
    dealChosen = false;
    recordPath.clear();
    firstGameRecorded = recordingThisGame = false;
    replaySet = replayingThisGame = replayLeft = false;
    replayEnd = ReplayEnd::Left;
    replay = Recording{};
    recording = Recording{};
    lastSummary.clear();
}

// A replay comes first and returns early, so it is not recorded again and ignores a chosen deal.
// Only its seed is handed back: the recording's mode and difficulty are not applied here.
uint32_t PrepareGamePlayback(GameMode mode) {
    if (replaySet) {
        // Cleared at once, so the replay serves one game and the next is dealt in the ordinary
        // way.
        replaySet = false;
        replayingThisGame = true;
        KScreen::SetPaced(!replayFast);  // the spin into the game too
        replayLeft = false;
        replayRun = 0;
        replayRepeat = 0;
        if (replay.chosenDeal) {
            RankResults(Ranking::None, replay.places);
        } else {
            RankResults(Ranking::StandIn, replay.places);
        }
        return replay.seed;
    }
    const uint32_t seed = dealChosen ? chosenSeed : KSystem::GetMilliseconds();
    if (dealChosen) {
        const uint32_t none[kRankedPlaces] = {};
        RankResults(Ranking::None, none);
    } else {
        RankResultsLive();
    }
    // Worked out anew for each game: true only with a path set and no game recorded yet.
    recordingThisGame = !recordPath.empty() && !firstGameRecorded;
    if (recordingThisGame) {
        recording = Recording{};
        recording.mode = mode;
        recording.difficulty = Prefs::difficulty;
        recording.chosenDeal = dealChosen;
        recording.seed = seed;
        // The places are copied at the start, so that a replay can be ranked against the same
        // three scores after the tables have changed.
        RankedPlaceScores(mode, recording.places);
    }
    return seed;
}

void StartPlayFrames() {
    // The deal itself reads no input; it sees nothing held, in the recording as in its replay.
    if (recordingThisGame) {
        lastFrameMs = LiveMilliseconds();
        KControls::HoldFrame(KInputFrame{}, true);
    } else if (replayingThisGame) {
        // The replay's clock starts at 0 while the recorded game's started at whatever the live
        // clock showed. The rules may therefore depend on differences between times, not on a time
        // itself.
        replayClockMs = 0;
        KSystem::HoldMilliseconds(replayClockMs);
        KControls::HoldFrame(KInputFrame{}, false);
        paceStartMs = KSystem::GetPreciseMilliseconds();
        pacedMs = 0;
    }
}

bool BeginPlayFrame() {
    if (recordingThisGame) {
        // The clock is held first, then the input; the very values that go into the recording are
        // the ones the rules read in this frame.
        const uint32_t now = LiveMilliseconds();
        RecordedFrame frame;
        frame.milliseconds = now - lastFrameMs;
        lastFrameMs = now;
        frame.input = KControls::ReadDevices(kRecordedKeys, kRecordedKeyCount);
        KControls::HoldFrame(frame.input, true);
        recording.Append(frame);
        return true;
    }
    if (replayingThisGame) {
        // Stays false once the viewer has left, so a pause loop and the play loop around it both
        // end.
        if (replayLeft) return false;
        // Reads the devices themselves, since the held frame carries the recorded player's Escape,
        // not the viewer's.
        if (KControls::ReadDevices(kEscapeOnly, 1).keys.test(KKey::Escape)) {
            replayLeft = true;
            return false;
        }
        return NextReplayFrame();
    }
    return true;
}

void EndGamePlayback() {
    if (recordingThisGame) {
        // Holds are dropped before anything else, so that later clock readings, such as the next
        // game's seed, are live.
        ReleaseHolds();
        recordingThisGame = false;
        // Set whether or not the write below succeeds: later games of the run are not recorded in
        // its place.
        firstGameRecorded = true;
        const std::vector<uint8_t> bytes = EncodeRecording(recording);
        if (!SaveWholeFile(recordPath, bytes.data(), bytes.size()))
            std::fprintf(stderr, "zirp: could not write the recording %s\n", recordPath.c_str());
        PrintSummary();
    } else if (replayingThisGame) {
        ReleaseHolds();
        KScreen::SetPaced(true);
        replayingThisGame = false;
        // Leaving is tested before the frames are counted, so a viewer who leaves on the last
        // frame still gives Left.
        if (replayLeft || KScreen::IsQuitRequested()) {
            replayEnd = ReplayEnd::Left;
        } else if (ReplayConsumedWhole()) {
            replayEnd = ReplayEnd::Whole;
            PrintSummary();
        } else {
            replayEnd = ReplayEnd::FellShort;
            std::fprintf(stderr,
                         "zirp: the game ended before its recording did: this recording does not replay here\n");
        }
    }
    RankResultsLive();
}

uint32_t BoardChecksum() {
    // FNV-1a over what a cell holds, not how it moves.
    uint32_t hash = 2166136261u;
    const auto mix = [&hash](uint32_t byte) {
        hash ^= byte & 0xFF;
        hash *= 16777619u;
    };
    for (const Cell& cell : board.cells) {
        // An empty cell gives 0 and kind 0 gives 1, so the two differ. Every cell mixes exactly
        // two bytes, which keeps a cell's place in the sequence fixed.
        mix(static_cast<uint32_t>(cell.occupied ? cell.kind + 1 : 0));
        mix(static_cast<uint32_t>(cell.special));
    }
    return hash;
}

std::string GameSummaryLine() {
    const int mode = static_cast<int>(PlayState::mode);
    char line[128];
    std::snprintf(line, sizeof line, "mode %s, difficulty %d, score %u, board %08x",
                  mode >= 0 && mode < kGameModeCount ? kModeNames[mode] : "unknown",
                  static_cast<int>(Prefs::difficulty), static_cast<unsigned>(PlayState::score),
                  static_cast<unsigned>(BoardChecksum()));
    return line;
}

const std::string& LastGameSummary() { return lastSummary; }

// Reseeds the shared random numbers and replaces the board in play, so it must not be called
// during a game.
std::string DealtBoardText(uint32_t seed) {
    SeedRandom(seed);
    NewBoard(true);
    std::string text;
    for (int r = 0; r < kBoardRows; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            if (c > 0) text += ' ';
            // One character a gem, which gives a digit for kinds 0 to 9.
            text += static_cast<char>('0' + board.At(c, r).kind);
        }
        text += '\n';
    }
    return text;
}
