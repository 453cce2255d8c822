// The scripted player's eyes: reads two 640 x 480 RGB frames of the play screen,
// taken a few frames apart, from stdin; tells the gems apart by the colour around
// each cell's middle, and prints one exchange that makes a run ("column row
// column row"), or nothing while the board still moves. A gem that changes
// between the frames (the hint's pulse) matches nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/Board.h"

namespace {
constexpr int kWidth = 640, kHeight = 480;
constexpr int kPatchHalfPx = 6;
constexpr int kSameKindDistance = 24;  // summed channel difference of two patches

struct Colour {
    int r, g, b;
};

Colour PatchAt(const std::vector<uint8_t>& frame, int column, int row) {
    const int cx = kBoardLeftPx + column * kCellPitchPx + kCellPitchPx / 2;
    const int cy = kBoardTopPx + row * kCellPitchPx + kCellPitchPx / 2;
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = cy - kPatchHalfPx; y <= cy + kPatchHalfPx; ++y) {
        for (int x = cx - kPatchHalfPx; x <= cx + kPatchHalfPx; ++x) {
            const uint8_t* p = &frame[(size_t(y) * kWidth + x) * 3];
            r += p[0], g += p[1], b += p[2], ++n;
        }
    }
    return {int(r / n), int(g / n), int(b / n)};
}

bool Same(const Colour& a, const Colour& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < kSameKindDistance;
}

Colour cells[kBoardColumns][kBoardRows];
bool unsteady[kBoardColumns][kBoardRows];

bool RunThrough(int c, int r) {
    auto same = [&](int c2, int r2) {
        return c2 >= 0 && c2 < kBoardColumns && r2 >= 0 && r2 < kBoardRows && !unsteady[c][r] && !unsteady[c2][r2] &&
               Same(cells[c][r], cells[c2][r2]);
    };
    int across = 1, down = 1;
    for (int d = 1; same(c - d, r); ++d) ++across;
    for (int d = 1; same(c + d, r); ++d) ++across;
    for (int d = 1; same(c, r - d); ++d) ++down;
    for (int d = 1; same(c, r + d); ++d) ++down;
    return across >= 3 || down >= 3;
}

void Swap(int c1, int r1, int c2, int r2) {
    const Colour t = cells[c1][r1];
    cells[c1][r1] = cells[c2][r2];
    cells[c2][r2] = t;
    const bool u = unsteady[c1][r1];
    unsteady[c1][r1] = unsteady[c2][r2];
    unsteady[c2][r2] = u;
}
}  // namespace

int main() {
    std::vector<uint8_t> first(size_t(kWidth) * kHeight * 3), second(first.size());
    if (std::fread(first.data(), 1, first.size(), stdin) != first.size()) return 1;
    if (std::fread(second.data(), 1, second.size(), stdin) != second.size()) return 1;
    int changed = 0;
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            cells[c][r] = PatchAt(second, c, r);
            unsteady[c][r] = !Same(PatchAt(first, c, r), cells[c][r]);
            changed += unsteady[c][r];
        }
    }
    if (changed > 1) return 0;  // gems still falling or growing
    // From the bottom up: moves low on the board leave the most to fall.
    for (int r = kBoardRows - 1; r >= 0; --r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            const int next[2][2] = {{c + 1, r}, {c, r + 1}};
            for (const auto& n : next) {
                if (n[0] >= kBoardColumns || n[1] >= kBoardRows) continue;
                Swap(c, r, n[0], n[1]);
                const bool run = RunThrough(c, r) || RunThrough(n[0], n[1]);
                Swap(c, r, n[0], n[1]);
                if (run) {
                    std::printf("%d %d %d %d\n", c, r, n[0], n[1]);
                    return 0;
                }
            }
        }
    }
    return 0;
}
