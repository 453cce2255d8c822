// Where a point of a window falls on the frame it shows, for every platform's
// pointer: the frame fills a rectangle of the window (the letterbox on the desktop,
// the canvas on the page), each measured in the window's own units.
#pragma once

#include <cmath>

namespace FrameMapping {

// The frame pixel under window point (x, y) when a frameWidth x frameHeight frame
// fills the rectangle at (left, top) of shownWidth x shownHeight; unclamped, so a
// point in the bars or outside the window lands outside the frame. False, with
// frameX and frameY untouched, when no frame is shown.
inline bool WindowPointToFrame(double x, double y, double left, double top, double shownWidth, double shownHeight,
                               int frameWidth, int frameHeight, int& frameX, int& frameY) {
    if (shownWidth <= 0 || shownHeight <= 0) return false;
    // Floored, not truncated: a point just left of the frame is -1, not 0.
    frameX = static_cast<int>(std::floor((x - left) * frameWidth / shownWidth));
    frameY = static_cast<int>(std::floor((y - top) * frameHeight / shownHeight));
    return true;
}

}  // namespace FrameMapping
