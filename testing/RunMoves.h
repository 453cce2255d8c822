// The moves a scripted player can make: every exchange of a gem with its right or
// lower neighbour that makes a run, tried on the scratch board.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "board/Board.h"

namespace testmoves {

// Column and row of both gems, for every exchange on the board in play that makes a run.
inline std::vector<std::array<int, 4>> ExchangesThatMakeRuns() {
    std::vector<std::array<int, 4>> valid;
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            for (const auto& [c2, r2] : {std::pair{c + 1, r}, std::pair{c, r + 1}}) {
                if (c2 >= kBoardColumns || r2 >= kBoardRows) continue;
                scratchBoard = board;
                ExchangeOnScratch(c, r, c2, r2);
                if (ScratchHasRun()) valid.push_back({c, r, c2, r2});
            }
    return valid;
}

}  // namespace testmoves
