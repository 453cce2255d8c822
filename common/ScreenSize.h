// The game's one screen size: the window, every full-screen picture and the spin.
#pragma once

inline constexpr int kScreenWidthPx = 640;
inline constexpr int kScreenHeightPx = 480;
// The lit form of a rectangle on the menu sheet and on the play screen's atlas lies
// one screen lower on the same sheet.
inline constexpr int kLitOffsetPx = kScreenHeightPx;
