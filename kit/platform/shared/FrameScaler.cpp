// Nearest-neighbour scaling of the frame onto the window, a rectangle at a time.
#include "kit/platform/shared/FrameScaler.h"

#include <algorithm>
#include <vector>

#include "kit/platform/shared/GlFrameTarget.h"

namespace FrameScaler {

namespace {
// The first window offset (from the box's edge) whose source pixel is at least frameAt.
int64_t FirstShowing(int64_t frameAt, int64_t boxSize, int64_t frameSize) {
    // Division rounded up, the counterpart of the rounding down in CopyToWindow. With 320 frame
    // columns in an 800 pixel box, column 1 starts at (800 + 319) / 320 = 3: offset 3 maps back to
    // 3 * 320 / 800 = 1, offset 2 still to 0.
    return (frameAt * boxSize + frameSize - 1) / frameSize;
}
}  // namespace

// Both the start and the exclusive end go through FirstShowing, so neighbouring frame rectangles
// meet in the window without gap or overlap. When the frame is shrunk the result can be empty:
// with 4 columns in a 2 pixel box, column 1 alone gives 1 to 1, as no window pixel shows it.
WindowRect WindowRectOf(int x1, int y1, int x2, int y2, int frameWidth, int frameHeight, int windowWidth,
                        int windowHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) return {0, 0, windowWidth, windowHeight};
    const GlFrameTarget::Letterbox box = GlFrameTarget::FitFrame(frameWidth, frameHeight, windowWidth, windowHeight);
    x1 = std::clamp(x1, 0, frameWidth);
    x2 = std::clamp(x2, 0, frameWidth);
    y1 = std::clamp(y1, 0, frameHeight);
    y2 = std::clamp(y2, 0, frameHeight);
    WindowRect rect{static_cast<int>(box.x + FirstShowing(x1, box.width, frameWidth)),
                    static_cast<int>(box.y + FirstShowing(y1, box.height, frameHeight)),
                    static_cast<int>(box.x + FirstShowing(x2, box.width, frameWidth)),
                    static_cast<int>(box.y + FirstShowing(y2, box.height, frameHeight))};
    // For a window without area FitFrame returns a box of the frame's own size; this cut then
    // leaves an empty rectangle.
    rect.x1 = std::max(rect.x1, 0);
    rect.y1 = std::max(rect.y1, 0);
    rect.x2 = std::min(rect.x2, windowWidth);
    rect.y2 = std::min(rect.y2, windowHeight);
    return rect;
}

// row stands for window column 0, not x1: the pixels written are row[x1] up to row[x2 - 1].
void CopyRowToWindow(const uint32_t* frame, int frameWidth, int frameHeight, uint32_t* row, int windowWidth,
                     int windowHeight, int y, int x1, int x2) {
    if (y < 0 || y >= windowHeight) return;
    // A pitch of 0 puts the one row asked for at row itself.
    CopyToWindow(frame, frameWidth, frameHeight, row, 0, windowWidth, windowHeight, {x1, y, x2, y + 1});
}

// The source pixel is worked out from the absolute window position and never from the corner of
// `only`, which is why a part copied alone matches the whole. Frame rows must lie frameWidth
// pixels apart, without padding.
void CopyToWindow(const uint32_t* frame, int frameWidth, int frameHeight, uint32_t* window, int pitch, int windowWidth,
                  int windowHeight, WindowRect only) {
    only.x1 = std::max(only.x1, 0);
    only.y1 = std::max(only.y1, 0);
    only.x2 = std::min(only.x2, windowWidth);
    only.y2 = std::min(only.y2, windowHeight);
    // Must come before the vector is sized: a negative width cast to size_t would ask for a huge
    // allocation.
    if (only.Empty() || frameWidth <= 0 || frameHeight <= 0) return;
    const GlFrameTarget::Letterbox box = GlFrameTarget::FitFrame(frameWidth, frameHeight, windowWidth, windowHeight);
    // The frame column of each window column of the rectangle (-1: a bar).
    std::vector<int> columns(static_cast<size_t>(only.x2 - only.x1));
    for (int x = only.x1; x < only.x2; ++x) {
        const int64_t inBox = x - box.x;
        // The range test also guards the division, since a very thin fit can round box.width down
        // to 0.
        columns[static_cast<size_t>(x - only.x1)] =
            inBox < 0 || inBox >= box.width ? -1 : static_cast<int>(inBox * frameWidth / box.width);
    }
    const bool whole = GlFrameTarget::IsWholeMultiple(box, frameWidth, frameHeight);
    for (int y = only.y1; y < only.y2; ++y) {
        uint32_t* to = window + static_cast<int64_t>(y) * pitch;
        const int64_t inBox = y - box.y;
        if (inBox < 0 || inBox >= box.height) {
            std::fill(to + only.x1, to + only.x2, 0u);
            continue;
        }
        // The division has to happen before the multiplication by frameWidth, so that the offset
        // lands on the start of a row: for a 320x200 frame in a box 400 high, row 3 gives 3 * 200
        // / 400 = 1, then 320.
        const uint32_t* from = frame + inBox * frameHeight / box.height * frameWidth;
        // A whole multiple with equal widths means equal heights too. The rectangle must also lie
        // inside the box, because this path writes no bars.
        if (whole && box.width == frameWidth && only.x1 >= box.x && only.x2 <= box.x + box.width) {
            // Scale 1: a straight copy of the row's part.
            std::copy(from + (only.x1 - box.x), from + (only.x2 - box.x), to + only.x1);
            continue;
        }
        for (int x = only.x1; x < only.x2; ++x) {
            const int column = columns[static_cast<size_t>(x - only.x1)];
            to[x] = column < 0 ? 0u : from[column];
        }
    }
}

}  // namespace FrameScaler
