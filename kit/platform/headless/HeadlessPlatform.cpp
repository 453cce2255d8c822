// The headless platform: a virtual clock, scripted input and focus, recorded
// services and sounds, and a frame that can be read back: a real offscreen GL
// context's, or the CPU frame the kit draws in memory (chosen by ZIRP_RENDERER=gl or
// software, or by Platform::SetRenderer).
#include "kit/platform/Platform.h"
#include "kit/platform/headless/Headless.h"
#include "kit/platform/shared/InputLatch.h"
#include "kit/platform/sdl/SdlShared.h"

#include <SDL.h>
#include <SDL_opengl.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>

namespace {

constexpr int kKeyCount = SDL_NUM_SCANCODES;
// The button takes the slot just past the last key, so one latch serves both. The key functions
// accept usages from 1 to kKeyCount - 1, which keeps this slot out of their reach.
constexpr int kButtonInput = kKeyCount;
// Virtual time moves on with each spin turn, so a loop that spins until a deadline comes to an
// end: waiting 1 ms takes ten turns.
constexpr uint64_t kSpinTurnUs = 100;
// How long an unlooped sample counts as playing after its start, whatever the length of its file.
constexpr uint32_t kDefaultSampleDurationMs = 200;

enum class VirtualEvent { Quit, Other };

// A freed sample keeps its place here with live cleared, so an id is not given out twice; its
// channel, though, may go to a later sample.
struct VirtualSample {
    std::string path;
    bool looped = false;
    int channel = -1;
    bool live = false;
};

// Belongs to one loaded sample from load to free, whether or not it is sounding.
struct VirtualChannel {
    int sample = 0;  // 0: the channel is free
    bool started = false;
    uint64_t startUs = 0;
    int record = -1;  // index into the played sounds of its last play
};

// Everything a test can script or inspect; Reset() puts back these start values.
struct Machine {
    // Stands still unless a sleep, a spin turn or a test control moves it, so timing is the same
    // on each run.
    uint64_t clockUs = 0;
    int mouseX = 0, mouseY = 0;
    bool mouseButton = false;   // the device
    bool windowButton = false;  // what reached the game's window: a box may take a release
    // Keys by usage and, after them, the window's button, as the game's polls see them.
    InputLatch input{kKeyCount + 1};
    int cursorCounter = 0;
    bool focus = true;
    std::deque<VirtualEvent> events;
    // Lets a test take the window away without CloseWindow: IsWindowOpen turns false while the
    // frame and context stay in place, and the next OpenWindow clears it.
    bool windowDestroyed = false;
    bool windowed = true;
    int presentCount = 0;
    std::vector<uint64_t> presentTimesUs;
    bool lastPresentChanged = true;
    bool lastPresentNamedRegion = false;
    Platform::FrameRegion lastPresentRegion;
    bool swapIntervalRefused = false;
    std::function<void(int)> presentHook;
    std::function<void()> pumpHook;
    std::function<void()> inactiveWaitHook;
    int stalledWaits = 0;
    std::vector<Headless::MessageBoxRecord> messageBoxes;
    std::function<void(const Headless::MessageBoxRecord&)> messageBoxHook;
    // True just while the message box hook runs; SetMouseButton then changes the device's state
    // but leaves the latch alone.
    bool messageBoxUp = false;
    std::vector<std::string> openedLinks;
    std::vector<Headless::SoundRecord> playedSounds;
    std::vector<std::pair<int, int>> volumeCalls;
    int audioOpenCount = 0;
    bool audioOpenFails = false;
    uint32_t sampleDurationMs = kDefaultSampleDurationMs;
    bool samplesWithoutFiles = false;
    std::string programFolder;   // empty: the executable's own
    std::string userDataFolder;  // empty: this process's own
    bool linksFail = false;
};
Machine machine;

// What outlives a Reset: the GL window and the audio objects still alive.
struct Devices {
    // Outlives CloseWindow, which drops only the context and the frame; a later GL start uses the
    // same window again.
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SdlShared::FrameTarget frame;
    // The software renderer's frame, and what the window would show: each present
    // copies only the region it names into it.
    std::vector<uint32_t> pixels, presented;
    int pixelsWidth = 0, pixelsHeight = 0;
    bool windowOpen = false;
    bool audioOpen = false;
    std::vector<VirtualSample> samples;  // id = index + 1
    std::vector<VirtualChannel> channels;
};
Devices devices;

// Only the exact word "software" selects the CPU frame; an unset variable or any other text gives
// GL. It is read once, as the program's globals are set up, so a later change goes through
// SetRenderer.
Platform::Renderer RendererFromEnvironment() {
    const char* chosen = std::getenv("ZIRP_RENDERER");
    return chosen && std::string(chosen) == "software" ? Platform::Renderer::Software : Platform::Renderer::Gl;
}
Platform::Renderer renderer = RendererFromEnvironment();

// A non-empty pixel buffer is itself the sign that the software frame is open; there is no
// separate flag to keep in step.
bool SoftwareOpen() { return !devices.pixels.empty(); }

// The kit's deferred drawing; kept apart from the machine so a Reset leaves it registered.
void (*frameFlushHook)() = nullptr;

// Does nothing until a context or software frame exists, so the hook can be registered before the
// window opens.
void FlushFrame() {
    if (frameFlushHook && (devices.context || SoftwareOpen())) frameFlushHook();
}

// Runs the test's hook on input polls as well as on event pumping, so a script can change input
// under a loop that only polls. A hook that polls input itself is entered again from inside that
// poll.
void Pump() {
    if (machine.pumpHook) machine.pumpHook();
}

bool GlReady() { return devices.context != nullptr; }

bool StartOffscreenGl(int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // A driver named in the environment wins; the offscreen one is asked for only when none is
        // set.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    }
    SdlShared::RequestKitContext();
    if (!devices.window) {
        devices.window = SDL_CreateWindow("headless", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!devices.window) return false;
    }
    devices.context = SDL_GL_CreateContext(devices.window);
    if (!devices.context) return false;
    SDL_GL_MakeCurrent(devices.window, devices.context);
    // Exact read-back needs a frame without alpha bits: only the RGB8 target gives that.
    if (!SdlShared::LoadFramebufferFunctions() || !SdlShared::CreateFrameTarget(devices.frame, width, height)) {
        // Without the frame target the whole start counts as failed. Dropping the context keeps
        // GlReady false; the window stays for the next attempt.
        SDL_GL_DeleteContext(devices.context);
        devices.context = nullptr;
        return false;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void StopOffscreenGl() {
    if (!devices.context) return;
    // The frame target goes first, while the context that owns its GL objects still exists.
    SdlShared::DestroyFrameTarget(devices.frame);
    SDL_GL_MakeCurrent(devices.window, nullptr);
    SDL_GL_DeleteContext(devices.context);
    devices.context = nullptr;
}

// Reads a block of the frame as tightly packed RGB rows, bottom row first (GL's order).
void ReadFrameRgb(int x, int yFromBottom, int width, int height, uint8_t* rgb) {
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // GL pads rows to 4 bytes by default: a row 5 pixels wide is 15 bytes and would be written at
    // a 16-byte stride, past the end of a tightly sized buffer. The former alignment is put back
    // afterwards because it is context state that other code may rely on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(Platform::FrameReadBuffer());
    glReadPixels(x, yFromBottom, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
}

// Ids count from 1, so id 3 is samples[2]; zero, negative, too large and freed ids all give null.
// The pointer holds only until the next SampleLoad, which may move the samples.
VirtualSample* SampleOf(int sample) {
    if (sample <= 0 || size_t(sample) > devices.samples.size()) return nullptr;
    VirtualSample& found = devices.samples[size_t(sample) - 1];
    return found.live ? &found : nullptr;
}

}  // namespace

// --- The platform ----------------------------------------------------------------------------

namespace Platform {

// Takes effect at the next OpenWindow. Close an open window before switching: the old frame stays
// until CloseWindow, and the read-back functions look for the software frame first.
void SetRenderer(Renderer chosen) { renderer = chosen; }

Renderer GetRenderer() { return renderer; }

// The pointer leads straight into the live buffer, so drawing through it shows in ReadFrame at
// once but in ReadPresentedFrame only after a Present. It must not be kept past CloseWindow.
PixelFrame SoftwareFrame() {
    if (!SoftwareOpen()) return {};
    return {devices.pixels.data(), devices.pixelsWidth, devices.pixelsHeight};
}

// Returns true even when no frame could be made; glContextReady carries that result. An open frame
// is kept at its size: after 640 by 480, a call for 800 by 600 still leaves 640 by 480 until
// CloseWindow.
bool OpenWindow(int width, int height, bool windowed, const char*, const char*, bool& glContextReady) {
    machine.windowed = windowed;
    if (renderer == Renderer::Software) {
        // A zero or negative size allocates nothing, and glContextReady then comes out false.
        if (!SoftwareOpen() && width > 0 && height > 0) {
            devices.pixels.assign(size_t(width) * size_t(height), 0);
            devices.presented.assign(devices.pixels.size(), 0);
            devices.pixelsWidth = width;
            devices.pixelsHeight = height;
        }
        glContextReady = SoftwareOpen();
    } else {
        if (!GlReady()) StartOffscreenGl(width, height);
        glContextReady = GlReady();
    }
    devices.windowOpen = true;
    machine.windowDestroyed = false;
    return true;
}

bool SetWindowed(bool windowed) {
    if (!IsWindowOpen()) return false;
    machine.windowed = windowed;
    return true;
}

void SetWindowScale(int) {}  // the headless frame is read as it is drawn, never scaled

void ExpectWindow(int, int, bool) {}

void CloseWindow() {
    StopOffscreenGl();
    // Emptying this buffer is what makes SoftwareOpen false, so that the next OpenWindow allocates
    // at its own size.
    devices.pixels = {};
    devices.presented = {};
    devices.windowOpen = false;
}

bool IsWindowOpen() { return devices.windowOpen && !machine.windowDestroyed; }

void* WindowHandle() {
    if (!IsWindowOpen()) return nullptr;
    // With no SDL window the handle is the address of devices: it tells an open window from a
    // closed one, but must not be passed to SDL as a window.
    return devices.window ? static_cast<void*>(devices.window) : static_cast<void*>(&devices);
}

bool SetSwapInterval(int) { return !machine.swapIntervalRefused; }

void Present(bool frameChanged, const FrameRegion* changed) {
    if (GlReady()) glFlush();
    if (SoftwareOpen() && frameChanged) {
        const int width = devices.pixelsWidth, height = devices.pixelsHeight;
        // No region means the whole frame. The right and bottom edges are exclusive, and clamping
        // keeps the copy inside the buffers: x from -5 to 700 in a frame 640 wide becomes 0 to
        // 640.
        FrameRegion region = changed ? *changed : FrameRegion{0, 0, width, height};
        region.x1 = std::clamp(region.x1, 0, width);
        region.x2 = std::clamp(region.x2, 0, width);
        region.y1 = std::clamp(region.y1, 0, height);
        region.y2 = std::clamp(region.y2, 0, height);
        for (int y = region.y1; y < region.y2; ++y) {
            const size_t row = size_t(y) * size_t(width);
            // Both buffers share one layout, so the same offsets serve source and target: at width
            // 640, row 2 from x1 = 10 starts at index 1290.
            std::copy(devices.pixels.begin() + long(row + size_t(region.x1)),
                      devices.pixels.begin() + long(row + size_t(region.x2)),
                      devices.presented.begin() + long(row + size_t(region.x1)));
        }
    }
    machine.lastPresentChanged = frameChanged;
    machine.lastPresentNamedRegion = changed != nullptr;
    // Recorded as the caller gave it, before clamping, so a test can check the exact request.
    machine.lastPresentRegion = changed ? *changed : FrameRegion{};
    ++machine.presentCount;
    // The present is the frame boundary for latched input, whether or not the picture changed.
    machine.input.NextFrame();
    machine.presentTimesUs.push_back(machine.clockUs);
    // Runs last, so the hook already sees this present's count, time and region, and input it
    // scripts belongs to the next frame.
    if (machine.presentHook) machine.presentHook(machine.presentCount);
}

unsigned FrameReadBuffer() {
    // Drawing still deferred has to reach the frame before anyone reads it. A framebuffer object
    // is read through its colour attachment, as GL_BACK names a buffer of the default framebuffer
    // only.
    FlushFrame();
    return devices.frame.framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK;
}

bool FrameKeptAcrossPresents() { return devices.frame.framebuffer != 0 || SoftwareOpen(); }

void SetFrameFlushHook(void (*flush)()) { frameFlushHook = flush; }

PumpResult PumpOneEvent() {
    // The hook runs before the queue is looked at, so an event it pushes can be delivered by this
    // same call.
    Pump();
    if (machine.events.empty()) return PumpResult::Nothing;
    VirtualEvent event = machine.events.front();
    machine.events.pop_front();
    return event == VirtualEvent::Quit ? PumpResult::Quit : PumpResult::Handled;
}

bool HasFocus() { return machine.focus; }

// Returns true when a quit event arrived during the wait. With focus already held, or no window
// open, it returns at once and leaves queued events for PumpOneEvent.
bool WaitUntilActive() {
    bool quit = false;
    for (;;) {
        if (!IsWindowOpen() || machine.focus) return quit;
        // Empties the whole queue, including events behind a quit. The quit is used up here, so
        // the caller must act on the result: PumpOneEvent will not report it again.
        while (!machine.events.empty()) {
            if (machine.events.front() == VirtualEvent::Quit) quit = true;
            machine.events.pop_front();
        }
        if (quit) return true;
        if (!machine.inactiveWaitHook) {
            // Nothing could ever give the focus back: a real machine would hang here.
            ++machine.stalledWaits;
            return false;
        }
        // The hook has to give back the focus, push a quit or destroy the window sooner or later,
        // as the loop ends only on one of these.
        machine.inactiveWaitHook();
    }
}

int MouseX() {
    Pump();
    return machine.mouseX;
}

int MouseY() {
    Pump();
    return machine.mouseY;
}

bool MouseButtonDown() {
    Pump();
    return machine.input.Poll(kButtonInput);
}

// Bypasses the latch. If the button is released while a message box is up, this reads false
// although the latch was never told of the release.
bool MouseButtonDownOnDevice() {
    Pump();
    return machine.mouseButton;
}

bool IsKeyHeld(int usbUsage) {
    Pump();
    // The upper bound also keeps usage kKeyCount, the mouse button's slot, from being read as a
    // key.
    return usbUsage > 0 && usbUsage < kKeyCount && machine.input.Poll(usbUsage);
}

bool IsSeenKeyPressHeld(int usbUsage) {
    Pump();
    return usbUsage > 0 && usbUsage < kKeyCount && machine.input.SeenPressHeld(usbUsage);
}

void ClearKeyboardState() { machine.input.Forget(0, kKeyCount); }

int StepCursorCounter(bool show) {
    machine.cursorCounter += show ? 1 : -1;
    return machine.cursorCounter;
}

// Rounds down, so 2999 microseconds read as 2 ms, and wraps after about 49.7 days of virtual time;
// compare ticks by unsigned difference.
uint32_t Ticks() { return uint32_t(machine.clockUs / 1000); }
uint64_t PerformanceCounter() { return machine.clockUs; }
uint64_t PerformanceFrequency() { return 1000000; }
void SleepMilliseconds(uint32_t milliseconds) { machine.clockUs += uint64_t(milliseconds) * 1000; }
// A counter already passed leaves the clock where it is: a sleep never turns time back.
void SleepUntilCounter(uint64_t counter) { machine.clockUs = std::max(machine.clockUs, counter); }
void SpinPause() { machine.clockUs += kSpinTurnUs; }

void ShowModalMessageBox(const char* caption, const char* text) {
    // Recorded before the hook runs, with null texts as empty strings. The hook's reference points
    // into this list and may not survive another box being recorded.
    machine.messageBoxes.push_back({caption ? caption : "", text ? text : ""});
    if (machine.messageBoxHook) {
        machine.messageBoxUp = true;
        machine.messageBoxHook(machine.messageBoxes.back());
        machine.messageBoxUp = false;
    }
}

// Files are on disk as soon as they are written; no surface outlives the game.
void KeepWrittenFiles() {}
void OnLeave(void (*)()) {}
void ShowEnded() {}

bool OpenWithDefaultHandler(const char* target) {
    // The link is recorded even when the opening is set to fail, so a test can see the attempt.
    machine.openedLinks.push_back(target ? target : "");
    return !machine.linksFail;
}

std::string ExecutableFolder() {
    return machine.programFolder.empty() ? SdlShared::ExecutableFolderOfProcess() : machine.programFolder;
}

std::string UserDataFolder(const char* program) {
    // The program's name goes below the scripted folder: "/tmp/t" and "game" give "/tmp/t/game".
    return machine.userDataFolder.empty() ? SdlShared::UserDataFolderOfProcess(program)
                                          : machine.userDataFolder + "/" + program;
}

bool AudioOpen(int) {
    if (machine.audioOpenFails) return false;
    devices.audioOpen = true;
    // Counts successful calls, including one made while audio is already open.
    ++machine.audioOpenCount;
    return true;
}

void AudioPrepare(int) {}

void AudioClose() {
    devices.audioOpen = false;
    // Playbacks stop, but samples keep their ids and channels; after another AudioOpen they can be
    // played without loading again.
    for (VirtualChannel& channel : devices.channels) channel.started = false;
}

int SampleLoad(const char* path, bool looped) {
    if (!devices.audioOpen || !path) return 0;
    // Decoded for real, so a missing or broken file fails as it would for the player.
    if (!machine.samplesWithoutFiles) {
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(path, &spec, &buffer, &length)) return 0;
        SDL_FreeWAV(buffer);
    }

    // Takes the lowest free channel. With three samples on channels 0 to 2 and the first one
    // freed, the next load gets channel 0 but id 4.
    size_t channel = 0;
    while (channel < devices.channels.size() && devices.channels[channel].sample != 0) ++channel;
    if (channel == devices.channels.size()) devices.channels.emplace_back();
    devices.samples.push_back({path, looped, int(channel), true});
    int id = int(devices.samples.size());
    devices.channels[channel] = {id, false, 0, -1};
    return id;
}

void SampleFree(int sample) {
    VirtualSample* found = SampleOf(sample);
    if (!found) return;
    // Clearing the channel ends its playback and marks it free for the next load. The record of
    // past plays stays, and a second free of the same id does nothing.
    devices.channels[size_t(found->channel)] = {};
    found->live = false;
}

int SamplePlay(int sample) {
    VirtualSample* found = SampleOf(sample);
    if (!found || !devices.audioOpen) return -1;
    VirtualChannel& channel = devices.channels[size_t(found->channel)];
    channel.started = true;  // a replay restarts the one playback
    channel.startUs = machine.clockUs;
    // Taken before the push, so it is the index the new record is about to get. The record's
    // volume stays -1 until ChannelSetVolume is called for this play.
    channel.record = int(machine.playedSounds.size());
    machine.playedSounds.push_back({found->path, found->channel, -1});
    return found->channel;
}

bool ChannelIsPlaying(int channel) {
    if (channel < 0 || size_t(channel) >= devices.channels.size()) return false;
    const VirtualChannel& state = devices.channels[size_t(channel)];
    // Must come before the sample lookup: a free channel has sample 0, and 0 - 1 as an unsigned
    // index would run far outside the list.
    if (!state.started) return false;
    if (devices.samples[size_t(state.sample) - 1].looped) return true;
    // The end is worked out at each call: started at 1000000 with 200 ms, a sample plays up to
    // 1199999 and has stopped at 1200000. A clock set back before the start wraps the difference
    // to a huge value, which also reads as stopped.
    return machine.clockUs - state.startUs < uint64_t(machine.sampleDurationMs) * 1000;
}

void ChannelSetVolume(int channel, int volume) {
    // Recorded ahead of the range check, so calls with a channel that does not exist show up in
    // the test's list too.
    machine.volumeCalls.emplace_back(channel, volume);
    // Channel -1 names no channel: it must not reach every channel as the mixer would take it.
    if (channel < 0 || size_t(channel) >= devices.channels.size()) return;
    int record = devices.channels[size_t(channel)].record;
    if (record >= 0 && size_t(record) < machine.playedSounds.size())
        machine.playedSounds[size_t(record)].volume = volume;
}

bool DecodeBmp(const char* path, std::vector<uint8_t>& pixels, int& width, int& height, const char*& failure) {
    return SdlShared::DecodeBmpFile(path, pixels, width, height, failure);
}

}  // namespace Platform

// --- The test controls ---------------------------------------------------------------------------

namespace Headless {

// Loaded samples, the open frame, the chosen renderer and the flush hook all stay. Not to be
// called from inside a hook, since it destroys the function that is running.
void Reset() {
    machine = Machine{};
    // The list of played sounds is now empty; an old index left here would let a volume call write
    // into the record of some later, unrelated play.
    for (VirtualChannel& channel : devices.channels) channel.record = -1;
}

void AdvanceClockMs(uint32_t milliseconds) { machine.clockUs += uint64_t(milliseconds) * 1000; }
// Unlike the sleeps, this can move time backwards.
void SetClockUs(uint64_t microseconds) { machine.clockUs = microseconds; }
uint64_t ClockUs() { return machine.clockUs; }

void SetMouse(int x, int y) {
    machine.mouseX = x;
    machine.mouseY = y;
}
void SetMouseButton(bool down) {
    machine.mouseButton = down;
    // A box on screen takes the click: the device's state has changed above, but the game's
    // latched button must not see it.
    if (machine.messageBoxUp) return;
    machine.windowButton = down;
    if (down) machine.input.LetNextPressThroughWhenIdle();
    machine.input.Change(kButtonInput, down);
}
void SetKey(int usbUsage, bool down) {
    if (usbUsage <= 0 || usbUsage >= kKeyCount) return;
    if (down) machine.input.LetNextPressThroughWhenIdle();
    machine.input.Change(usbUsage, down);
}
void ReleaseAllKeys() {
    // Starts at 1 because usage 0 is no key, and stops short of the mouse button, which keeps its
    // state.
    for (int usage = 1; usage < kKeyCount; ++usage) machine.input.Change(usage, false);
}
int CursorCounter() { return machine.cursorCounter; }
// The counter starts at 0, which is visible; one hide makes it -1, and each further hide needs a
// show of its own to undo it.
bool IsSystemCursorVisible() { return machine.cursorCounter >= 0; }

void SetFocus(bool focused) { machine.focus = focused; }
void PushQuitEvent() { machine.events.push_back(VirtualEvent::Quit); }
void PushOtherEvent() { machine.events.push_back(VirtualEvent::Other); }
int PendingEvents() { return int(machine.events.size()); }
void DestroyWindow() { machine.windowDestroyed = true; }
bool IsWindowed() { return machine.windowed; }
int PresentCount() { return machine.presentCount; }
bool LastPresentChanged() { return machine.lastPresentChanged; }
bool LastPresentRegion(Platform::FrameRegion& changed) {
    // Filled in either way; when the result is false, the last present named no region and this is
    // just a default one.
    changed = machine.lastPresentRegion;
    return machine.lastPresentNamedRegion;
}
std::vector<uint64_t> PresentTimesUs() { return machine.presentTimesUs; }
bool IsSwapIntervalRefused() { return machine.swapIntervalRefused; }
void SetSwapIntervalRefused(bool refused) { machine.swapIntervalRefused = refused; }
int StalledWaitCount() { return machine.stalledWaits; }

void SetPresentHook(std::function<void(int)> hook) { machine.presentHook = std::move(hook); }
void SetMessageBoxHook(std::function<void(const MessageBoxRecord&)> hook) { machine.messageBoxHook = std::move(hook); }
void SetPumpHook(std::function<void()> hook) { machine.pumpHook = std::move(hook); }
void SetInactiveWaitHook(std::function<void()> hook) { machine.inactiveWaitHook = std::move(hook); }

// Counts y from the top for both renderers. A point outside the frame, or no frame at all, gives
// black, which looks the same as a black pixel.
Rgb ReadPixel(int x, int y) {
    FlushFrame();
    if (SoftwareOpen()) {
        if (x < 0 || y < 0 || x >= devices.pixelsWidth || y >= devices.pixelsHeight) return {0, 0, 0};
        const uint32_t pixel = devices.pixels[size_t(y) * size_t(devices.pixelsWidth) + size_t(x)];
        // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x123456 gives 0x12,
        // 0x34, 0x56. The top byte is ignored.
        return {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)};
    }
    if (!GlReady() || x < 0 || y < 0 || x >= devices.frame.width || y >= devices.frame.height) return {0, 0, 0};
    uint8_t rgb[3] = {0, 0, 0};
    // GL counts rows from the bottom, so in a frame 480 high y = 0 becomes row 479.
    ReadFrameRgb(x, devices.frame.height - 1 - y, 1, 1, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

namespace {
std::vector<uint8_t> RgbOf(const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> rgb(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgb[i * 3] = uint8_t(pixels[i] >> 16);
        rgb[i * 3 + 1] = uint8_t(pixels[i] >> 8);
        rgb[i * 3 + 2] = uint8_t(pixels[i]);
    }
    return rgb;
}
}  // namespace

// Does not flush, on purpose of showing only what presents have copied so far; with the GL
// renderer the result is empty.
std::vector<uint8_t> ReadPresentedFrame() { return SoftwareOpen() ? RgbOf(devices.presented) : std::vector<uint8_t>{}; }

std::vector<uint8_t> ReadFrame() {
    FlushFrame();
    if (SoftwareOpen()) return RgbOf(devices.pixels);
    if (!GlReady()) return {};
    int width = devices.frame.width, height = devices.frame.height;
    size_t rowBytes = size_t(width) * 3;
    std::vector<uint8_t> bottomUp(rowBytes * size_t(height));
    ReadFrameRgb(0, 0, width, height, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    // Turns GL's bottom-up rows over so that both renderers return the top row first.
    for (int row = 0; row < height; ++row)
        std::copy_n(&bottomUp[size_t(height - 1 - row) * rowBytes], rowBytes, &topDown[size_t(row) * rowBytes]);
    return topDown;
}

bool SaveFramePng(const char* path) {
    std::vector<uint8_t> frame = ReadFrame();
    if (frame.empty() || !path) return false;
    // Asks for the software frame first, in the same order as ReadFrame, so that the size matches
    // the bytes just read.
    const int width = SoftwareOpen() ? devices.pixelsWidth : devices.frame.width;
    const int height = SoftwareOpen() ? devices.pixelsHeight : devices.frame.height;
    return stbi_write_png(path, width, height, 3, frame.data(), width * 3) != 0;
}

// These lists are handed out by reference to the live state: they grow as the game runs and Reset
// empties them, so copy whatever has to last.
const std::vector<MessageBoxRecord>& MessageBoxes() { return machine.messageBoxes; }
const std::vector<std::string>& OpenedLinks() { return machine.openedLinks; }
const std::vector<SoundRecord>& PlayedSounds() { return machine.playedSounds; }
const std::vector<std::pair<int, int>>& VolumeCalls() { return machine.volumeCalls; }
bool IsAudioOpen() { return devices.audioOpen; }
int AudioOpenCount() { return machine.audioOpenCount; }
void SetAudioOpenFails(bool fails) { machine.audioOpenFails = fails; }
// Applies to sounds already playing as well, since their end is worked out when asked.
void SetSampleDurationMs(uint32_t milliseconds) { machine.sampleDurationMs = milliseconds; }
void SetSamplesWithoutFiles(bool withoutFiles) { machine.samplesWithoutFiles = withoutFiles; }

// An empty folder brings back the process's own.
void SetProgramFolder(const std::string& folder) { machine.programFolder = folder; }
void SetUserDataHome(const std::string& folder) { machine.userDataFolder = folder; }
void SetLinksFail(bool fail) { machine.linksFail = fail; }

}  // namespace Headless
