// Puts a frame drawn in memory onto a window's own 32-bit pixels on the CPU: scaled
// nearest-neighbour with its aspect kept and black bars, a changed region at a time.
// Any window pixel comes out the same whether it is copied alone or with the whole
// window. Plain C++; the platform supplies the window's pixels.
#pragma once

#include <cstdint>

namespace FrameScaler {

// Window pixels from the top-left corner: x1 <= x < x2, y1 <= y < y2.
struct WindowRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Empty() const { return x1 >= x2 || y1 >= y2; }
};

// The window pixels that show frame pixels [x1, x2) x [y1, y2) (from the top-left).
WindowRect WindowRectOf(int x1, int y1, int x2, int y2, int frameWidth, int frameHeight, int windowWidth,
                        int windowHeight);

// Writes the window pixels inside `only` (cut to the window): each shows the frame
// pixel under it, or black outside the frame's box. pitch is in pixels.
void CopyToWindow(const uint32_t* frame, int frameWidth, int frameHeight, uint32_t* window, int pitch, int windowWidth,
                  int windowHeight, WindowRect only);

// The same for window row y alone, columns [x1, x2), written to row (that row's pixels).
void CopyRowToWindow(const uint32_t* frame, int frameWidth, int frameHeight, uint32_t* row, int windowWidth,
                     int windowHeight, int y, int x1, int x2);

}  // namespace FrameScaler
