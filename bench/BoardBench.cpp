// The board's rules inside one frame: the worst frame (a still board without any
// move, where every one of the 384 trials is made), a busy frame of falling gems,
// and the dealing of a new board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "board/Board.h"
#include "board/BoardLocal.h"
#include "board/Random.h"
#include "common/PlayState.h"
#include "common/Prefs.h"

namespace {

// Kinds (c + r) % 5: no run and no exchange that makes one.
void DealNoMoveBoard() {
    for (int r = 0; r < kBoardRows; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            Cell& cell = board.At(c, r);
            cell = Cell{};
            cell.kind = static_cast<GemKind>((c + r) % 5);
            cell.occupied = true;
            cell.scale = 1.0f;
        }
    }
}

void RunFrame() { RunBoardRules(); }

// Every trial fails, so the frame makes all 384 of them and then re-deals the
// board with its free hint. Each iteration lays the board without moves again.
void BM_WorstFrame(benchmark::State& state) {
    PlayState::mode = GameMode::OneMinute;
    SeedRandom(7);
    for (auto _ : state) {
        DealNoMoveBoard();
        RunFrame();
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(BM_WorstFrame);

void BM_AnyMovePossibleWithoutMoves(benchmark::State& state) {
    DealNoMoveBoard();
    for (auto _ : state) benchmark::DoNotOptimize(AnyMovePossible());
}
BENCHMARK(BM_AnyMovePossibleWithoutMoves);

// The same 384 trials the plain way: a whole copy of the board and a full scan each.
void BM_PlainTrialsWithoutMoves(benchmark::State& state) {
    DealNoMoveBoard();
    for (auto _ : state) {
        bool any = false;
        for (int c = 0; c < kBoardColumns && !any; ++c) {
            for (int r = 0; r < kBoardRows && !any; ++r) {
                const int n[4][2] = {{std::max(c - 1, 0), r},
                                     {std::min(c + 1, 11), r},
                                     {c, std::max(r - 1, 0)},
                                     {c, std::min(r + 1, 7)}};
                for (const auto& to : n) {
                    scratchBoard = board;
                    ExchangeOnScratch(c, r, to[0], to[1]);
                    if (ScratchHasRun()) any = true;
                }
            }
        }
        benchmark::DoNotOptimize(any);
    }
}
BENCHMARK(BM_PlainTrialsWithoutMoves);

// A cascade in full swing: a bottom row cleared and every gem above it falling.
// Each iteration starts again from the same state (the copy is counted too).
void BM_BusyFrame(benchmark::State& state) {
    Prefs::difficulty = 1;
    SeedRandom(42);
    NewBoard(true);
    for (int c = 0; c < kBoardColumns; ++c) board.At(c, 7).occupied = false;
    board.At(3, 0).special = SpecialKind::Bomb;
    RunFrame();
    RunFrame();
    const Board busy = board;
    for (auto _ : state) {
        board = busy;
        RunFrame();
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(BM_BusyFrame);

void BM_NewBoard(benchmark::State& state) {
    uint32_t seed = 1;
    for (auto _ : state) {
        SeedRandom(seed++);
        NewBoard(true);
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(BM_NewBoard);

}  // namespace
