// The frame target every windowed platform draws into: an RGB8 framebuffer object,
// so that destination alpha always reads as one and the frame survives the swap,
// shown on the window scaled with its aspect kept. Plain OpenGL; the platform only
// supplies its way of fetching entry points.
#pragma once

namespace GlFrameTarget {

struct FrameTarget {
    unsigned framebuffer = 0;
    unsigned colour = 0;  // the renderbuffer holding the frame
    int width = 0, height = 0;
    bool canBlit = false;  // the frame can be blitted (scaled) to the window
};
// The platform's lookup of a GL entry point by name (null when missing).
using ProcLookup = void* (*)(const char* name);

// Fetches the framebuffer entry points of the current context; false when it has none.
bool LoadFramebufferFunctions(ProcLookup lookup);
// Makes and binds a width x height RGB8 target; false (nothing bound) when impossible.
bool CreateFrameTarget(FrameTarget& target, int width, int height);
void DestroyFrameTarget(FrameTarget& target);
// Binds the target (or the window's buffer when it has none) for drawing.
void BindFrameTarget(const FrameTarget& target);
// A rectangle of window pixels in GL's upward coordinates.
struct WindowBox {
    int x, y, width, height;
};
// Copies the frame onto the window's back buffer, scaled with its aspect kept and
// black bars, changing only the pixels inside `only` when given; drawing state the
// kit set is left as it was.
void BlitFrameToWindow(const FrameTarget& target, int windowWidth, int windowHeight, const WindowBox* only = nullptr);

// Where the frame lies on a window of the given size: aspect kept, centred.
struct Letterbox {
    int x, y, width, height;
};
Letterbox FitFrame(int frameWidth, int frameHeight, int windowWidth, int windowHeight);

// The frame is shown at a whole multiple of its size, so each pixel becomes a square
// of pixels (copied nearest-neighbour, not blurred).
bool IsWholeMultiple(const Letterbox& box, int frameWidth, int frameHeight);
// The scale a window opens at by itself: the largest whole multiple of the frame
// within 90 % of the usable desktop, once the desktop holds at least twice the frame
// both ways; 1 otherwise.
int ChooseWindowScale(int frameWidth, int frameHeight, int desktopWidth, int desktopHeight);

// The window pixels that show frame pixels [x1, x2) x [y1, y2) (from the frame's
// top-left), with a pixel more around for the scaling filter, cut to the window.
WindowBox WindowBoxOf(int x1, int y1, int x2, int y2, int frameWidth, int frameHeight, int windowWidth,
                      int windowHeight);

// A window point in frame coordinates through the inverse of that fit, unclamped
// (points in the bars or outside the window land outside the frame).
void WindowToFrame(int frameWidth, int frameHeight, int windowWidth, int windowHeight, int& x, int& y);

}  // namespace GlFrameTarget
