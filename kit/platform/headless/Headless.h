// Controls of the headless platform, for tests, benchmarks and fuzzers: a virtual
// clock, scripted input, a focus flag, and records of what the game asked of the
// machine. Drawing goes to a real offscreen OpenGL context (SDL's offscreen
// video driver) or to the kit's CPU frame, so pixels can be read back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/platform/Platform.h"

namespace Headless {

// Back to a fresh machine: clock at 0, no input, focus on, records emptied,
// hooks removed. The GL context (if any) stays.
void Reset();

// --- Virtual clock -------------------------------------------------------------------
// Both clocks of the platform read this one virtual time, in microseconds.
// Sleeping advances it by the time slept (to the very counter asked, when sleeping
// until one); each turn of a busy wait by 100 us.
void AdvanceClockMs(uint32_t milliseconds);
void SetClockUs(uint64_t microseconds);
uint64_t ClockUs();

// --- Scripted input ---------------------------------------------------------------------
void SetMouse(int x, int y);  // frame coordinates, may lie outside the frame
// The button as the device holds it. While a message box is up, the box takes its
// presses and releases: the game's window sees the button again only when it next
// changes after the box (as with a real window system).
void SetMouseButton(bool down);
void SetKey(int usbUsage, bool down);  // by USB HID usage (the kit maps its own codes to these)
void ReleaseAllKeys();
int CursorCounter();  // the system cursor's display counter
bool IsSystemCursorVisible();

// --- Window and events --------------------------------------------------------------------
void SetFocus(bool focused);
void PushQuitEvent();   // as the window manager's close request
void PushOtherEvent();  // some event that is not a quit
int PendingEvents();
void DestroyWindow();       // the window is gone (ends a wait while inactive)
bool IsWindowed();          // the window's mode as last opened or switched
int PresentCount();         // presents since Reset
bool LastPresentChanged();  // the last present said its frame differs from the one before
// The region the last present said holds every changed pixel; false when it named none.
bool LastPresentRegion(Platform::FrameRegion& changed);
std::vector<uint64_t> PresentTimesUs();  // the virtual time of each present
bool IsSwapIntervalRefused();
void SetSwapIntervalRefused(bool refused);
// Waits while inactive that returned at once because nothing (no focus, no hook,
// no quit, window still there) could ever end them.
int StalledWaitCount();

// Called at every present with the number of presents so far (1 for the first):
// tests script input frame by frame through it.
void SetPresentHook(std::function<void(int presentCount)> hook);
// Called at every input poll and event pump (also inside busy waits), so a
// test can release a key or the button that a wait is waiting for.
void SetPumpHook(std::function<void()> hook);
// Called at every turn of a blocking wait while inactive.
void SetInactiveWaitHook(std::function<void()> hook);

// --- Frame read-back -------------------------------------------------------------------------
struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};
// A pixel of the frame being drawn, top-left origin.
Rgb ReadPixel(int x, int y);
// The whole frame, top row first, 3 bytes a pixel.
std::vector<uint8_t> ReadFrame();
// What the window shows under the software renderer: each present copied into it only
// the region it said changed. Empty under OpenGL.
std::vector<uint8_t> ReadPresentedFrame();
// Writes the frame being drawn as a PNG (for looking at, not for asserting).
bool SaveFramePng(const char* path);

// --- Records ---------------------------------------------------------------------------------
struct MessageBoxRecord {
    std::string caption, text;
};
const std::vector<MessageBoxRecord>& MessageBoxes();
// Called while each message box is up, after it is recorded: what the player does
// in the box (releasing the button, say) reaches the devices but not the game's window.
void SetMessageBoxHook(std::function<void(const MessageBoxRecord& box)> hook);
const std::vector<std::string>& OpenedLinks();
struct SoundRecord {
    std::string path;  // the file of the sample played
    int channel;
    int volume;  // the last volume set on that channel after the play (as passed, before
                 // clamping), -1 if none
};
const std::vector<SoundRecord>& PlayedSounds();
// Volumes that reached the platform, as (channel, volume) in call order.
const std::vector<std::pair<int, int>>& VolumeCalls();
bool IsAudioOpen();
int AudioOpenCount();  // times the output was opened since Reset
void SetAudioOpenFails(bool fails);
// How long a sample plays, in virtual milliseconds (default 200).
void SetSampleDurationMs(uint32_t milliseconds);
// Samples load from their path alone, with no file read: a silent sound set whose
// plays are still recorded, for tests of the rules.
void SetSamplesWithoutFiles(bool withoutFiles);

// The program folder the platform reports (default: the executable's folder).
void SetProgramFolder(const std::string& folder);
// The folder per-user data folders are made in (default: this process's, from
// XDG_DATA_HOME or HOME); UserDataFolder(name) is FOLDER/name.
void SetUserDataHome(const std::string& folder);
// Links and documents given to the default handler are recorded, and then fail.
void SetLinksFail(bool fail);

// --- Start-up dialog -------------------------------------------------------------------------
// The dialog answers from a script of player actions, taken in order; a script that
// runs out accepts (as Enter would). The script is used once and then emptied.
struct DialogAction {
    enum class Kind {
        Press,       // the player presses control `control` (an index into the request's controls)
        Enter,       // accepts
        Escape,      // does nothing
        Close,       // the window's close box: cancels
        FailToOpen,  // the window cannot be made: the run fails
    };
    Kind kind;
    int control = -1;
};
void SetDialogScript(std::vector<DialogAction> actions);
struct DialogRecord {
    std::string caption, facePath, partsPath, iconPath;
    int width, height, partStateStepY;
    // Each control as the request described it, in the request's order.
    struct Control {
        bool isCheckBox;
        int press;  // a button's Press: 0 call, 1 accept, 2 cancel
        int x1, y1, x2, y2, partX, partY;
        bool hasCall;  // a button with a function to call
    };
    std::vector<Control> controls;
    // Each control's checked field (false for buttons), in the request's order.
    std::vector<bool> checkedAtOpen, checkedAtEnd;
    int result;  // -1 failed, 0 cancelled, 1 accepted
};
const std::vector<DialogRecord>& StartupDialogs();  // every dialog run since ResetStartupDialog
void ResetStartupDialog();                          // no script, no records (Reset leaves them)

}  // namespace Headless
