// A rectangle of screen or picture pixels, (x1, y1)-(x2, y2).
#pragma once

struct KRect {
    int x1, y1, x2, y2;

    constexpr int Width() const { return x2 - x1; }
    constexpr int Height() const { return y2 - y1; }
    // Hit tests: tables of the game use inclusive bounds, hot spots strict ones.
    constexpr bool ContainsInclusive(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    constexpr bool ContainsStrict(int x, int y) const { return x > x1 && x < x2 && y > y1 && y < y2; }
    // The same rectangle moved down by dy (to a lit form lower on the same sheet).
    constexpr KRect Lowered(int dy) const { return {x1, y1 + dy, x2, y2 + dy}; }
};
