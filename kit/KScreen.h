// The display: window, GL context, the per-frame present with its pacing, and
// the process-wide quit flag every loop of the game polls.
#pragma once

class KScreen {
public:
    static constexpr unsigned kFrameIntervalMs = 14;  // minimum time between two presents

    KScreen();   // clears the quit flag, reads the precise timer's frequency
    ~KScreen();  // releases the GL context and sets the quit flag

    // Opens the window and its GL context and shows a first black frame; false
    // when no window could be made or GL could not be set up. bitsPerPixel is taken
    // and ignored: the frame is always drawn in true colour. iconPath names a BMP
    // file for the window's icon (null: the system's own).
    bool CreateGameWindow(int width, int height, int bitsPerPixel, bool windowed, const char* title,
                          const char* iconPath = nullptr);
    // The whole-number scale of the next windowed game window (0, the default: the
    // largest that fits the desktop; 1: width x height as asked).
    static void SetWindowScale(int scale);
    // How the next window draws: OpenGL, or the CPU into a frame in memory shown
    // without OpenGL. Before the start-up dialog; the platform has a default.
    enum class Renderer { Gl, Software };
    static void SetRenderer(Renderer renderer);
    // The window CreateGameWindow will most likely be asked for, told ahead (before
    // the start-up dialog) so that the drawing can be made ready for it meanwhile.
    static void ExpectGameWindow(int width, int height, bool windowed);

    // Presents the frame, handles one event, keeps 14 ms between presents and,
    // when asked, waits while the window is in the background.
    static void Flip(bool waitWhileInactive);
    // Unpaced, Flip neither waits for the vertical sync nor keeps 14 ms between
    // presents (a replay run as fast as the machine can). Paced by default.
    static void SetPaced(bool paced);
    static bool IsQuitRequested();   // the quit flag; never cleared once set
    static void RequestQuit();       // sets the quit flag
    static void ProcessMessages();   // handles at most one pending event
    static void* GetWindowHandle();  // owner of the error boxes; null before the window
    // F11 or Alt+Enter, read at every present, switch between the window and the full
    // screen; the function told is called with the new mode (true: windowed).
    static void SetWindowModeHook(void (*changed)(bool windowed));
};
