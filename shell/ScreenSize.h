// The game's one screen size: the window, every full-screen picture and the spin.
#pragma once

inline constexpr int kScreenWidthPx = 640;
inline constexpr int kScreenHeightPx = 480;
