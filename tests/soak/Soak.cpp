// A scripted player on the headless twin: every mode at every difficulty, move after
// move through the board's own presses, with a hint bought now and then. Every frame
// at rest the board must be full and hold no run, and the score may fall only by a
// bought hint's price. Prints what it played and the peak memory; exits 1 on the
// first broken rule.
// Usage: zirp_soak [frames per mode, default 1000000] [seed]
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardLocal.h"
#include "board/ButtonBarLayout.h"
#include "board/Random.h"
#include "kit/KScreen.h"
#include "kit/platform/headless/Headless.h"
#include "play/Play.h"
#include "common/PlayState.h"
#include "common/Prefs.h"
#include "testing/RunMoves.h"

namespace {

constexpr uint32_t kFrameMs = 14;
constexpr int kDifficulties = 3;
constexpr int kStillFramesBeforeMove = 3;
constexpr int kMovesPerHint = 15;
// A relaxed game has no end of its own: the player leaves after this many frames.
constexpr int kRelaxedGameFrames = 60000;

struct Tally {
    long long frames = 0, framesAtRest = 0, moves = 0, hints = 0, games = 0;
};

[[noreturn]] void Broken(const char* rule, const Tally& tally) {
    std::fprintf(stderr, "broken after %lld frames: %s\n", tally.frames, rule);
    std::exit(1);
}

bool AtRest() {
    for (const Cell& cell : board.cells)
        if (cell.scaleRate != 0.0f || cell.exchanging) return false;
    return !IsTopRowAppearing() && !IsBoardMoving() && !IsAnyGemResizing() && !IsAnyGemFalling();
}

bool BoardFullWithoutRuns(int gemKinds) {
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            const Cell& cell = board.At(c, r);
            if (!cell.occupied || cell.kind < 0 || cell.kind >= gemKinds) return false;
            if (c + 2 < kBoardColumns && IsRun(c, r, c + 1, r, c + 2, r)) return false;
            if (r + 2 < kBoardRows && IsRun(c, r, c, r + 1, c, r + 2)) return false;
        }
    }
    return true;
}

// One of the exchanges that make a run, the n-th.
bool PickMove(unsigned n, std::array<int, 4>& move) {
    const std::vector<std::array<int, 4>> valid = testmoves::ExchangesThatMakeRuns();
    if (valid.empty()) return false;
    move = valid[n % valid.size()];
    return true;
}

int CellX(int column) { return kBoardLeftPx + kCellPitchPx * column + kCellPitchPx / 2; }
int CellY(int row) { return kBoardTopPx + kCellPitchPx * row + kCellPitchPx / 2; }

// The player's hand: a queue of presses, each held for one frame and let go the next.
struct Hand {
    std::vector<std::pair<int, int>> presses;
    size_t next = 0;
    bool down = false;
    bool Busy() const { return next < presses.size() || down; }
    // Sets the mouse for this frame; true with the point when a press starts now.
    bool Step(std::pair<int, int>& pressedAt) {
        if (down) {
            Headless::SetMouseButton(false);
            down = false;
            return false;
        }
        if (next >= presses.size()) {
            presses.clear();
            next = 0;
            return false;
        }
        pressedAt = presses[next++];
        Headless::SetMouse(pressedAt.first, pressedAt.second);
        Headless::SetMouseButton(true);
        down = true;
        return true;
    }
};

void PlayMode(GameMode mode, long long frames, Tally& tally) {
    const int multiplier = ScoreMultiplierOf(mode);
    const uint32_t hintPrice = mode == GameMode::Relaxed ? 0 : kHintCostPoints * uint32_t(multiplier);
    for (int difficulty = 0; difficulty < kDifficulties; ++difficulty) {
        const long long framesHere = frames / kDifficulties + (difficulty < frames % kDifficulties ? 1 : 0);
        Prefs::difficulty = difficulty;
        PlayState::mode = mode;
        long long played = 0;
        while (played < framesHere) {
            // A new game, as the play screen starts one.
            NewBoard(true);
            PlayState::scoreMultiplier = multiplier;
            ResetClock(mode);
            ++tally.games;
            Hand hand;
            int stillFrames = 0, gameFrames = 0;
            uint32_t lastScore = PlayState::score;
            while (played < framesHere && !PlayState::gameOver) {
                Headless::AdvanceClockMs(kFrameMs);
                std::pair<int, int> pressedAt;
                const bool hintPressed = hand.Step(pressedAt) && pressedAt.second >= kBarButtons[1].rect.y1;
                RunBoardRules();
                UpdateClock(mode, true);
                ++played, ++tally.frames, ++gameFrames;
                if (mode == GameMode::Relaxed && gameFrames >= kRelaxedGameFrames) PlayState::gameOver = true;

                if (PlayState::score < lastScore) {
                    if (!hintPressed || lastScore - PlayState::score != hintPrice)
                        Broken("the score fell by more than a bought hint", tally);
                    ++tally.hints;
                }
                lastScore = PlayState::score;

                if (!AtRest() || hand.Busy()) {
                    stillFrames = 0;
                    continue;
                }
                ++tally.framesAtRest;
                if (!BoardFullWithoutRuns(5 + difficulty)) Broken("a board at rest with a gap or a run", tally);
                if (++stillFrames < kStillFramesBeforeMove) continue;
                stillFrames = 0;
                std::array<int, 4> move;
                if (!PickMove(unsigned(Random()), move)) continue;  // the board redeals itself
                ++tally.moves;
                if (tally.moves % kMovesPerHint == 0) {
                    const KRect& hint = kBarButtons[1].rect;
                    hand.presses.push_back({(hint.x1 + hint.x2) / 2, (hint.y1 + hint.y2) / 2});
                }
                hand.presses.push_back({CellX(move[0]), CellY(move[1])});
                hand.presses.push_back({CellX(move[2]), CellY(move[3])});
            }
            Headless::SetMouseButton(false);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long long framesPerMode = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const uint32_t seed = argc > 2 ? uint32_t(std::atoi(argv[2])) : 12;
    Headless::Reset();
    KScreen* screen = new KScreen();
    screen->CreateGameWindow(640, 480, 16, true, "Zirp soak");
    SeedRandom(seed);
    Headless::SetMouse(600, 20);

    const char* names[] = {"one minute", "five minutes", "million", "relaxed"};
    const auto start = std::chrono::steady_clock::now();
    for (int m = 0; m < kGameModeCount; ++m) {
        Tally tally;
        PlayMode(static_cast<GameMode>(m), framesPerMode, tally);
        std::printf("%-12s frames %lld (at rest %lld), games %lld, moves %lld, hints %lld\n", names[m], tally.frames,
                    tally.framesAtRest, tally.games, tally.moves, tally.hints);
        if (tally.moves == 0) {
            std::fprintf(stderr, "no move was played in %s\n", names[m]);
            return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f s, %.0f frames a second, peak memory %ld MiB\n", seconds,
                double(framesPerMode) * kGameModeCount / seconds, usage.ru_maxrss / 1024);
    delete screen;
    return 0;
}
