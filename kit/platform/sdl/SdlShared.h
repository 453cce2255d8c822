// Pieces both platforms share: the frame target (an RGB8 framebuffer object),
// BMP decoding, the executable's folder and the link launcher. Local to kit/platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SdlShared {

// --- Frame target ------------------------------------------------------------------
// The frame is drawn into an RGB8 framebuffer object so that destination alpha
// always reads as one and the frame survives the swap.
struct FrameTarget {
    unsigned framebuffer = 0;
    unsigned colour = 0;  // the renderbuffer holding the frame
    int width = 0, height = 0;
    bool canBlit = false;  // the frame can be blitted (scaled) to the window
};
// Asks for the double-buffered OpenGL 2.1 compatibility context the kit draws with,
// without alpha, depth or stencil bits; applies to the next context made.
void RequestKitContext();
// Fetches the framebuffer entry points; false when the context has none.
bool LoadFramebufferFunctions();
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
void BlitFrameToWindow(const FrameTarget& target, int windowWidth, int windowHeight,
                       const WindowBox* only = nullptr);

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

// --- Video -------------------------------------------------------------------------------
// Starts SDL's video (and the other subsystems given). Without X11 or Wayland SDL
// would fall back to a driver that shows nothing and the game would wait unseen for
// ever: unless a driver was chosen on purpose (SDL_VIDEODRIVER, as the tests do),
// the game says it needs a display on stderr and exits with status 1.
bool StartVideo(uint32_t subsystems);

// --- Files and processes -----------------------------------------------------------------
bool DecodeBmpFile(const char* path, std::vector<uint8_t>& pixels, int& width, int& height,
                   const char*& failure);
std::string ExecutableFolderOfProcess();
// The per-user data folder of a program from the environment's values (either may be
// null): an absolute XDG_DATA_HOME, else HOME/.local/share; empty without either.
std::string UserDataFolderFrom(const char* xdgDataHome, const char* home, const char* program);
std::string UserDataFolderOfProcess(const char* program);  // from this process's environment
// Starts xdg-open on the target with an argument vector (no shell). False when it
// cannot be started or ends in failure within a moment; one still running then is
// taken to have opened it and is reaped in the background.
bool SpawnDefaultHandler(const char* target);

}  // namespace SdlShared
