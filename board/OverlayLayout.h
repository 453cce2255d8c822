// Where the mark of a special gem sits over its gem, from the gem's top-left
// corner. The art generator sizes the marks to these same offsets.
#pragma once

#include "board/Board.h"

struct OverlayPlacement {
    int dx, dy;   // from the gem's corner
    bool swells;  // zoom 2 - scale as the gem vanishes or grows; otherwise 1
};

// By SpecialKind; plain and inert gems carry no mark.
inline constexpr OverlayPlacement kOverlayPlacements[] = {
    {0, 0, false},  // None
    {6, 5, true},   // Bomb
    {6, 7, true},   // Horizontal
    {5, 5, true},   // Vertical
    {6, 6, true},   // Cross
    {0, 0, false},  // Inert
    {6, 5, false},  // Question
};

inline constexpr const OverlayPlacement& PlacementOf(SpecialKind special) {
    return kOverlayPlacements[static_cast<int>(special)];
}
