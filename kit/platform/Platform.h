// The one door between the kit and the machine: window, frame, events, input,
// clocks, services, audio, BMP decoding and the start-up dialog. Four implementations
// exist: SDL2 on Linux (platform/sdl), Win32 (platform/win32), the browser's page
// (platform/web) and a headless twin for tests (platform/headless). What is the same
// on all of them is written once (platform/shared/ProgramLife.cpp).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Platform {

// --- Window and frame -------------------------------------------------------

// How the frame is drawn: by OpenGL into a frame target, or by the kit on the CPU
// into a frame in memory that the platform shows by its own means (no GL loaded).
enum class Renderer { Gl, Software };
// For the next OpenWindow, and the start-up dialog before it. The page has no OpenGL:
// it draws in memory whatever is asked.
void SetRenderer(Renderer renderer);
Renderer GetRenderer();
// The frame in memory of a window opened for software drawing: width x height pixels
// 0x00RRGGBB (the top byte is ignored), row 0 at the top, no padding. Null pixels
// when the window draws with OpenGL or is closed.
struct PixelFrame {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
};
PixelFrame SoftwareFrame();

// Opens the one display window (centred, not resizable; desktop full screen when
// not windowed) with a width x height frame that all drawing goes to: under OpenGL,
// a current compatibility context with an RGB frame target; under software drawing,
// the frame in memory. False when no window could be made; glContextReady tells
// whether drawing is possible.
// iconPath names a BMP file for the window's icon; null, or a file that does not
// load, keeps the system's icon.
bool OpenWindow(int width, int height, bool windowed, const char* title, const char* iconPath, bool& glContextReady);
// For the next OpenWindow: the whole-number scale of a windowed frame (0: the
// largest that fits the desktop; 1: the frame's own size).
void SetWindowScale(int scale);
// The window the game means to open, told before the start-up dialog so that the
// drawing can be made ready for it while the player reads; OpenWindow may still ask
// for another.
void ExpectWindow(int width, int height, bool windowed);
// Turns the open window into the full screen (the frame letterboxed on it) or back
// into a window of the size OpenWindow would make; false when it could not.
bool SetWindowed(bool windowed);
// Releases the GL context and the frame target; the window may stay until exit.
void CloseWindow();
// The window exists (it can be lost under the headless twin).
bool IsWindowOpen();
// An opaque handle for message boxes; null before the window exists.
void* WindowHandle();
// Asks for vertical sync; false when the driver refuses.
bool SetSwapInterval(int interval);
// A rectangle of frame pixels from the top-left corner: x1 <= x < x2, y1 <= y < y2.
struct FrameRegion {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// Shows the frame target on the window (scaled with black bars). With frameChanged
// false the target holds the very pixels of the last present, so the window is only
// shown again when it was exposed, resized or shown meanwhile. changed, when given,
// holds every pixel that differs from the last present: the rest of the window may
// be left as it is.
void Present(bool frameChanged = true, const FrameRegion* changed = nullptr);
// The GL read buffer that holds the frame being drawn (for glReadBuffer). Runs the
// frame flush hook first, so whoever reads the frame sees everything drawn so far.
unsigned FrameReadBuffer();
// The frame target keeps its pixels across a present (false when drawing goes
// straight to the window, whose back buffer is undefined after a swap).
bool FrameKeptAcrossPresents();
// Registers the kit's function that issues the drawing recorded so far; the platform
// calls it before anything reads the frame target. Null removes it.
void SetFrameFlushHook(void (*flush)());

// --- Events -------------------------------------------------------------------

enum class PumpResult { Nothing, Handled, Quit };
// Takes at most one pending event and handles it; Quit for a close request,
// SDL_QUIT, SIGINT, SIGTERM or SIGHUP.
PumpResult PumpOneEvent();
// The window has input focus; the answer may be as old as the last event or input poll.
bool HasFocus();
// Blocks until the window has focus again or is gone; true when a quit request
// arrived meanwhile (the wait then ends too).
bool WaitUntilActive();

// --- Input ----------------------------------------------------------------------
// Every poll sees the input state pumped at most a millisecond before. Every press
// of a key or the button counts once: a press and release that both come between two
// polls read as held at the next poll, and the release at the one after; presses of
// the keys the game polls come through one a frame, in their order.

// Pointer in frame coordinates, unclamped (outside the window it lies outside 0..width-1).
int MouseX();
int MouseY();
// The left button as the game's window has been told of it.
bool MouseButtonDown();
// The left button as the device holds it now, wherever its presses and releases
// went: a message box, being a window of its own, can take a release that the game's
// window then never hears of. Where the two cannot differ, the same as MouseButtonDown.
bool MouseButtonDownOnDevice();
// A key by its USB HID usage code (the US layout position); false for unknown codes.
bool IsKeyHeld(int usbUsage);
// A key whose press a poll has seen is still held (a newer press of it, not yet
// polled, is left for the next poll): what a wait for a key's release waits on.
bool IsSeenKeyPressHeld(int usbUsage);
// Forgets every held key (keys still down count as up until pressed again).
void ClearKeyboardState();
// One step of the system cursor's display counter (+1 show, -1 hide); returns the
// new counter. The cursor is visible while the counter is 0 or more.
int StepCursorCounter(bool show);

// --- Clocks -----------------------------------------------------------------------

uint32_t Ticks();                 // milliseconds since start, wraps at 2^32
uint64_t PerformanceCounter();    // high-resolution ticks
uint64_t PerformanceFrequency();  // ticks per second, 0 when unavailable
void SleepMilliseconds(uint32_t milliseconds);
// Sleeps until PerformanceCounter() reads at least counter (at once when it already
// does), ending as soon after it as the machine allows.
void SleepUntilCounter(uint64_t counter);
void SpinPause();  // one turn of a busy wait

// --- Services -----------------------------------------------------------------------

// Modal box with an OK button, owned by the window when there is one. The kit
// shows its boxes through ShowMessageBox below.
void ShowModalMessageBox(const char* caption, const char* text);
// Opens a link or document with the desktop's default handler, without a shell;
// false when there is no handler or it said it failed.
bool OpenWithDefaultHandler(const char* target);
// The folder that holds the running executable, without a trailing separator.
std::string ExecutableFolder();
// The folder for this user's own files of the named program (Linux: $XDG_DATA_HOME/name,
// by default ~/.local/share/name; Windows: %APPDATA%\name), without a trailing
// separator; empty without a home.
std::string UserDataFolder(const char* program);
// What separates the folders of a path on this machine.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Makes the files the game wrote so far outlast the program where its storage has
// to be told (the page's); elsewhere nothing.
void KeepWrittenFiles();
// saveAll is called when the program is being left without a quit request (the
// page closed, reloaded or navigated away); elsewhere never.
void OnLeave(void (*saveAll)());
// Tells the player the game has ended where its surface stays on show (the page's
// closing card, how to play again); elsewhere nothing.
void ShowEnded();

// --- The program's life, the same on every platform ---------------------------------

// The process-wide quit flag every loop of the game polls: set by a close request,
// a lost window or the game itself, and cleared only for a new display.
void RequestQuit();
bool IsQuitRequested();
void ClearQuitRequest();
// ShowModalMessageBox, after which the held button is doubted: the box, being a
// window of its own, may have taken the release of a press the game's window saw,
// which would then hold the button for ever.
void ShowMessageBox(const char* caption, const char* text);
// The left button as the game takes it: MouseButtonDown, and after a message box
// only while the device holds it too, until the window lets go.
bool MouseButtonHeld();

// --- Files ------------------------------------------------------------------------
// What the kit's saves (kit/FileAccess) need of the system beyond plain file calls;
// built into zirp_files for the machine the program is for (kit/platform/files).

// Opens a file to read as bytes, never waiting on a FIFO's writer, in a way that lets
// another game's save replace it meanwhile; a descriptor for read and close, or -1
// with errno set. A file being replaced at that moment is waited for.
int OpenForReading(const char* path);
// This process's id as the system's other processes see it.
int ProcessId();
// Whether a process with this id is still running; true when that cannot be told.
bool ProcessRunning(int processId);
// Puts the file temporary in path's place in one step (an existing file there is
// replaced), written through to the disk; false with errno set when it could not.
// A reader sees the old file or the new one, never a part.
bool MoveIntoPlace(const char* temporary, const char* path);
// Whether this user can make new files in the folder; asked of the folder itself
// where the system's answer for folders cannot be trusted.
bool FolderTakesNewFiles(const std::string& folder);
// Holds the saves of every other game into one folder off until UnlockFolder, so that
// a file can be read, merged and replaced in one go. A lock that could not be had
// (a file system without locks) holds nothing, and the save goes on unlocked.
struct FolderLock {
    intptr_t handle = -1;
};
FolderLock LockFolder(const std::string& folder);
void UnlockFolder(FolderLock& lock);
// Where other copies of the game keep their saves out of this one's sight (the
// browser game's other pages), lays the newest kept copy of path over this one's,
// so that a merging save reads what they saved; elsewhere the files are shared
// already and nothing is done.
void BringUpToDate(const std::string& path);

// --- Audio --------------------------------------------------------------------------

bool AudioOpen(int frequency);
// Starts opening the output in the background where that can take a while (finding
// that a machine has no sound device takes a tenth of a second); the next AudioOpen
// waits for it and takes its result. Elsewhere it does nothing.
void AudioPrepare(int frequency);
void AudioClose();
// Loads a whole sound file; 0 on failure.
int SampleLoad(const char* path, bool looped);
void SampleFree(int sample);
// Starts the sample's playback (restarting it if it plays); returns its channel.
int SamplePlay(int sample);
bool ChannelIsPlaying(int channel);
// volume 0..100 (higher values are clamped); a channel below 0 names no channel.
void ChannelSetVolume(int channel, int volume);

// --- Pictures ---------------------------------------------------------------------------

// Decodes a BMP file into 24-bit blue-green-red pixels, bottom row first, no row
// padding. On failure returns false and sets failure to the message for the player.
bool DecodeBmp(const char* path, std::vector<uint8_t>& pixels, int& width, int& height, const char*& failure);

// --- Start-up dialog -------------------------------------------------------------------------

// A small modal window of its own, shown before the display exists: a face picture
// with push buttons and check boxes on it, described entirely by the caller. Each
// control is drawn from a sheet of control pictures (one row per state) and
// hit-tested in its own rectangle; nothing else of the face reacts.
struct DialogControl {
    enum class Kind { Button, CheckBox };
    // What a button does when pressed (a check box ignores it and toggles instead).
    enum class Press {
        Call,    // calls onPress; the dialog stays open
        Accept,  // ends the dialog with Accepted
        Cancel,  // ends the dialog with Cancelled
    };
    Kind kind = Kind::Button;
    Press press = Press::Call;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // rectangle on the face, x2 and y2 exclusive
    // Top-left corner of the control's normal state on the parts sheet; state s lies
    // partStateStepY * s lower. Button states: 0 normal, 1 focused, 2 pressed, 3 under
    // the pointer. Check box states: 0 unchecked, 1 unchecked focused, 2 checked,
    // 3 checked focused, 4 unchecked under the pointer, 5 checked under the pointer.
    int partX = 0, partY = 0;
    bool checked = false;           // check box: in, its state at opening; out, at the end
    std::function<void()> onPress;  // button with Press::Call; may be empty
};
struct StartupDialogRequest {
    std::string caption;
    int width = 0, height = 0;  // the face, in pixels; the window's client area
    // BMP files. The face must load; without the parts sheet the controls are not
    // drawn but still work (the focused one is outlined); without the icon the
    // system's own stays.
    std::string facePath, partsPath, iconPath;
    // In focus order: the first control has the focus at opening, Tab moves to the
    // next (Shift+Tab to the one before), wrapping at either end.
    std::vector<DialogControl> controls;
    int partStateStepY = 0;
};
enum class StartupDialogResult { Failed = -1, Cancelled = 0, Accepted = 1 };
// What pressing one control does, the same on every platform: a check box toggles,
// a Call button calls; true when the press ends the dialog, with result set.
inline bool PressDialogControl(DialogControl& control, StartupDialogResult& result) {
    if (control.kind == DialogControl::Kind::CheckBox) {
        control.checked = !control.checked;
        return false;
    }
    switch (control.press) {
        case DialogControl::Press::Call:
            if (control.onPress) control.onPress();
            return false;
        case DialogControl::Press::Accept: result = StartupDialogResult::Accepted; return true;
        case DialogControl::Press::Cancel: result = StartupDialogResult::Cancelled; return true;
    }
    return false;
}
// Runs the dialog until an Accept or Cancel button is pressed, and returns that.
// A mouse press counts when the left button goes down and comes up on the same
// control, and the left button going down on a control gives it the focus; Space
// presses the focused control when it comes up. Enter accepts at once (as an Accept
// button would); the window's close box or a quit request cancels; Escape does
// nothing. Check boxes' checked fields hold their last state on every return.
// Failed when the window or the face picture could not be made; nothing of the
// dialog's events reaches the game's window afterwards.
StartupDialogResult RunStartupDialog(StartupDialogRequest& request);

}  // namespace Platform
