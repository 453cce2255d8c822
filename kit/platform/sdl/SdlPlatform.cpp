// The game's platform on SDL2 and OpenGL: the window and its scaled frame, events,
// focus, polled input, clocks, message boxes, links and BMP decoding.
#include "kit/platform/Platform.h"
#include "kit/platform/sdl/SdlAudio.h"
#include "kit/platform/sdl/SdlMessageBox.h"
#include "kit/platform/sdl/SdlShared.h"
#include "kit/platform/shared/FrameScaler.h"
#include "kit/platform/shared/InputLatch.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>
#include <sys/prctl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr Uint32 kInactiveWaitSliceMs = 100;  // how often a background wait looks at the focus again
// Mesa's software rasteriser splits every frame over one thread per core by default.
// A frame is redrawn only where it changed, mostly a few gems, and for such small work
// any thread's hand-offs cost more than they share: the main thread draws alone. Only
// a window of many more pixels than the frame makes a whole new frame (a change of
// screen) too long to copy alone within a frame: 9 ms for a 1920 x 1080 screen here,
// against 4 ms for a frame shown twice its size. Two threads share those copies.
constexpr int64_t kMostWindowPixelsPerFramePixelDrawnAlone = 4;
constexpr const char* kRasterThreadsAlone = "0";
constexpr const char* kRasterThreadsLargeWindow = "2";
// The kernel may let a sleep run this much past its end to merge wake-ups (50 us by
// default); the frame pacing sleeps to each deadline, so keep it small.
constexpr unsigned long kTimerSlackNs = 1000;

// Event kinds the game never reads from the queue: it polls their state instead.
// Queued, they would pile up behind a one-event-per-frame pump and delay a close.
constexpr Uint32 kPolledEventTypes[] = {
    SDL_MOUSEMOTION, SDL_MOUSEWHEEL, SDL_TEXTINPUT, SDL_TEXTEDITING,
};
// Presses and releases are taken by the input filter as they come and never queued.
constexpr Uint32 kLatchedEventTypes[] = {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_KEYDOWN, SDL_KEYUP};
// Keys by scancode (the USB usage) and, after them, the left button.
constexpr int kButtonInput = SDL_NUM_SCANCODES;

constexpr int kNoSwapInterval = -2;
constexpr int kWholeFramesAfterResize = 30;  // no interval asked of the current context yet

// Read by Mesa when it opens the display's GL screen, once for the whole run; a thread
// count the player set wins.
void AskSoftwareRasterThreads(bool drawAlone) {
    setenv("LP_NUM_THREADS", drawAlone ? kRasterThreadsAlone : kRasterThreadsLargeWindow, 0);
}

// Copies part of the window's back buffer to what the window shows, leaving the back
// buffer as it is (GLX_MESA_copy_sub_buffer).
using CopySubBufferFunction = void (*)(::Display*, unsigned long drawable, int x, int y, int width, int height);
using QueryGlxExtensionsFunction = const char* (*)(::Display*, int screen);
using GetCurrentGlxContextFunction = void* (*)();

struct Display {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SdlShared::FrameTarget frame;
    int frameWidth = 0, frameHeight = 0;
    bool videoStarted = false;
    int cursorCounter = 0;
    // The window lost what it showed (exposed, resized, shown again) since the last
    // real present: an unchanged frame must still be put on it.
    bool windowNeedsFrame = true;
    // Presents still to show the whole frame after the window changed its size: the
    // window system and the rasteriser see the new size a few frames apart.
    int wholeFramesOwed = 0;
    void (*frameFlushHook)() = nullptr;
    // The window the game means to open (ExpectWindow); none yet while width is 0.
    int expectedWidth = 0, expectedHeight = 0;
    bool expectedWindowed = false;
    // The swap interval last asked of this context and whether it took: asking again
    // every frame would cost the X server a round trip each time.
    int askedSwapInterval = kNoSwapInterval;
    bool swapIntervalTaken = false;
    int requestedScale = 0;  // 0: chosen from the desktop
    // On a software rasteriser the window is shown by copying only what changed from
    // a back buffer that is never swapped, so it always holds the whole last frame.
    CopySubBufferFunction copySubBuffer = nullptr;
    ::Display* x11Display = nullptr;
    unsigned long x11Window = 0;
    // Software drawing: the frame in memory, shown through the window's own surface.
    // Software by default: the window then needs no GL driver, the most memory the
    // game would otherwise hold.
    Platform::Renderer renderer = Platform::Renderer::Software;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> convertedRow;  // for a surface of another pixel format
};
Display display;
InputLatch input{kButtonInput + 1};

// Every press and release, in order, as SDL takes it from the window system; none of
// them reaches the queue.
int LatchInput(void*, SDL_Event* event) {
    switch (event->type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!event->key.repeat) input.Change(event->key.keysym.scancode, event->type == SDL_KEYDOWN);
            return 0;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event->button.button == SDL_BUTTON_LEFT) {
                input.Change(kButtonInput, event->type == SDL_MOUSEBUTTONDOWN);
            }
            return 0;
        default: return 1;
    }
}

bool SoftwareOpen() { return !display.pixels.empty(); }

// Puts the window pixels of rect from the frame onto the window's surface and shows them.
void PresentSoftwareRect(FrameScaler::WindowRect rect, bool whole) {
    SDL_Surface* surface = SDL_GetWindowSurface(display.window);
    if (!surface) {
        return;
    }
    if (whole) {
        rect = {0, 0, surface->w, surface->h};
    }
    rect.x2 = std::min(rect.x2, surface->w);
    rect.y2 = std::min(rect.y2, surface->h);
    if (rect.Empty()) {
        return;
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_LockSurface(surface);
    }
    const bool direct = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000u &&
                        surface->format->Gmask == 0x0000FF00u && surface->format->Bmask == 0x000000FFu;
    if (direct) {
        FrameScaler::CopyToWindow(display.pixels.data(), display.frameWidth, display.frameHeight,
                                  static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h,
                                  rect);
    } else {
        // Row by row through a buffer of our own layout, converted to the surface's.
        const int width = rect.x2 - rect.x1;
        display.convertedRow.resize(static_cast<size_t>(surface->w));
        for (int y = rect.y1; y < rect.y2; ++y) {
            FrameScaler::CopyRowToWindow(display.pixels.data(), display.frameWidth, display.frameHeight,
                                         display.convertedRow.data(), surface->w, surface->h, y, rect.x1, rect.x2);
            uint8_t* target = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch +
                              rect.x1 * surface->format->BytesPerPixel;
            SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_RGB888, display.convertedRow.data() + rect.x1, width * 4,
                              surface->format->format, target, surface->pitch);
        }
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    SDL_Rect shown{rect.x1, rect.y1, rect.x2 - rect.x1, rect.y2 - rect.y1};
    SDL_UpdateWindowSurfaceRects(display.window, &shown, 1);
}

// Called as each event is queued, so no window damage waits behind the one-event pump.
int WatchWindowDamage(void*, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) {
        return 0;
    }
    switch (event->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: display.windowNeedsFrame = true; break;
        default: break;
    }
    return 0;
}

bool IsCloseRequest(const SDL_Event& event) {
    return event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

void SetWindowIcon(const char* iconPath) {
    if (!iconPath) {
        return;
    }
    if (SDL_Surface* icon = SDL_LoadBMP(iconPath)) {
        SDL_SetWindowIcon(display.window, icon);
        SDL_FreeSurface(icon);
    }
}

// Without a frame target the kit draws straight to the window: keep its frame-sized
// picture in the middle of whatever the window's drawable is.
void FitDirectDrawing() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(display.window, &width, &height);
    SdlShared::Letterbox box = SdlShared::FitFrame(display.frameWidth, display.frameHeight, width, height);
    glViewport(box.x, box.y, box.width, box.height);
}

// The sub-buffer copy where it pays and works: GLX, a frame target, and a renderer that
// draws on the CPU, where every present would otherwise copy the whole window twice.
void ChooseWindowCopy() {
    display.copySubBuffer = nullptr;
    if (!display.context || !display.frame.framebuffer) {
        return;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer || (!std::strstr(renderer, "llvmpipe") && !std::strstr(renderer, "softpipe"))) {
        return;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(display.window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    auto currentContext = reinterpret_cast<GetCurrentGlxContextFunction>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    auto extensions = reinterpret_cast<QueryGlxExtensionsFunction>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySubBufferFunction>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    // A context made through EGL is no GLX context.
    if (!currentContext || !currentContext() || !extensions || !copy) {
        return;
    }
    const char* names = extensions(info.info.x11.display, DefaultScreen(info.info.x11.display));
    if (!names || !std::strstr(names, "GLX_MESA_copy_sub_buffer")) {
        return;
    }
    display.copySubBuffer = copy;
    display.x11Display = info.info.x11.display;
    display.x11Window = info.info.x11.window;
}

// Input and event polls come many to a frame and from busy waits; each pump asks the
// X server for news, so polls less than this apart share one pump.
constexpr Uint64 kInputPumpIntervalUs = 1000;
Uint64 lastInputPump = 0;

void PumpInput() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 interval = SDL_GetPerformanceFrequency() * kInputPumpIntervalUs / 1000000;
    if (lastInputPump != 0 && now - lastInputPump < interval) {
        return;
    }
    SDL_PumpEvents();
    lastInputPump = now;
}

// The pointer in frame coordinates, also when it is outside the window.
void PointerInFrame(int& x, int& y) {
    PumpInput();
    if (!display.window) {
        x = y = -1;
        return;
    }
    SDL_GetMouseState(&x, &y);
    if (SDL_GetMouseFocus() != display.window) {
        // The window's own state stops at its border; the desktop's position goes on.
        int globalX, globalY, windowX, windowY;
        SDL_GetGlobalMouseState(&globalX, &globalY);
        SDL_GetWindowPosition(display.window, &windowX, &windowY);
        x = globalX - windowX;
        y = globalY - windowY;
    }
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(display.window, &windowWidth, &windowHeight);
    // The desktop's position can lag behind (seen under Xvfb); a pointer that left
    // the window must never read as inside it, or the game's own cursor stays on.
    if (SDL_GetMouseFocus() != display.window && x >= 0 && y >= 0 && x < windowWidth && y < windowHeight) {
        x = -1;
    }
    SdlShared::WindowToFrame(display.frameWidth, display.frameHeight, windowWidth, windowHeight, x, y);
}

// The window's size for a frame of this size: a whole-number multiple of it when
// windowed (the scale asked for, or the largest that fits the desktop), the desktop's
// when full screen. Video must be up.
void WindowSizeFor(int width, int height, bool windowed, int& windowWidth, int& windowHeight) {
    windowWidth = width;
    windowHeight = height;
    if (windowed) {
        int scale = display.requestedScale;
        SDL_Rect usable;
        if (scale <= 0) {
            scale = SDL_GetDisplayUsableBounds(0, &usable) == 0
                        ? SdlShared::ChooseWindowScale(width, height, usable.w, usable.h)
                        : 1;
        }
        windowWidth = width * scale;
        windowHeight = height * scale;
        return;
    }
    // Made at the desktop's size from the start: without a window manager to honour
    // the full-screen request, the window would stay at the frame's size.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        windowWidth = desktop.w;
        windowHeight = desktop.h;
    }
}

// Whether the main thread alone copies a width x height frame into a window of this
// size in time.
bool DrawnAlone(int windowWidth, int windowHeight, int width, int height) {
    return static_cast<int64_t>(windowWidth) * windowHeight <=
           static_cast<int64_t>(width) * height * kMostWindowPixelsPerFramePixelDrawnAlone;
}

// What every new window needs, however it draws: the frame's size, its icon, the
// input latched and polled as the game reads it, and its damage watched.
void TakeNewWindow(int width, int height, const char* iconPath) {
    display.frameWidth = width;
    display.frameHeight = height;
    display.cursorCounter = 0;
    SetWindowIcon(iconPath);
    for (Uint32 type : kPolledEventTypes) {
        SDL_EventState(type, SDL_IGNORE);
    }
    for (Uint32 type : kLatchedEventTypes) {
        SDL_EventState(type, SDL_ENABLE);
    }
    SDL_SetEventFilter(LatchInput, nullptr);
    display.windowNeedsFrame = true;
    SDL_AddEventWatch(WatchWindowDamage, nullptr);
}

}  // namespace

namespace SdlShared {

bool PreloadGl() {
    // Unless told which window is to come, the count that suits any window.
    bool drawAlone = false;
    if (display.expectedWidth > 0) {
        int windowWidth, windowHeight;
        WindowSizeFor(display.expectedWidth, display.expectedHeight, display.expectedWindowed, windowWidth,
                      windowHeight);
        drawAlone = DrawnAlone(windowWidth, windowHeight, display.expectedWidth, display.expectedHeight);
    }
    AskSoftwareRasterThreads(drawAlone);
    return SDL_GL_LoadLibrary(nullptr) == 0;
}

}  // namespace SdlShared

namespace Platform {

bool OpenWindow(int width, int height, bool windowed, const char* title, const char* iconPath, bool& glContextReady) {
    glContextReady = false;
    if (display.window) {
        return false;  // one window per run
    }
    prctl(PR_SET_TIMERSLACK, kTimerSlackNs, 0, 0, 0);
    // SIGINT and SIGTERM (and SIGHUP through it) must arrive as a quit event so the game
    // shuts down in its own order.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    // A press would grab the pointer for the window until SDL hears the release; a box
    // that opens meanwhile, the game waiting on it, would never hear a click. The game
    // reads a pointer outside the window from the desktop, and the window system gives
    // a press's release to the window it began in anyway.
    SDL_SetHintWithPriority(SDL_HINT_MOUSE_AUTO_CAPTURE, "0", SDL_HINT_OVERRIDE);
    if (!display.videoStarted) {
        if (!SdlShared::StartVideo(SDL_INIT_EVENTS)) {
            return false;
        }
        display.videoStarted = true;
    }
    if (display.renderer == Renderer::Software) {
        // The window's surface in memory; left to choose, SDL would back it with a GL
        // texture and load the GL driver after all.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        const Uint32 flags = windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        int windowWidth, windowHeight;
        WindowSizeFor(width, height, windowed, windowWidth, windowHeight);
        display.window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          windowWidth, windowHeight, flags);
        if (!display.window || width <= 0 || height <= 0) {
            return false;
        }
        TakeNewWindow(width, height, iconPath);
        display.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        glContextReady = true;
        return true;
    }
    SdlShared::RequestKitContext();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);

    const Uint32 flags = windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    int windowWidth, windowHeight;
    WindowSizeFor(width, height, windowed, windowWidth, windowHeight);
    AskSoftwareRasterThreads(DrawnAlone(windowWidth, windowHeight, width, height));
    display.window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                      windowHeight, flags | SDL_WINDOW_OPENGL);
    if (!display.window) {  // no GL at all: a window that shows nothing is still a window
        display.window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          windowWidth, windowHeight, flags);
    }
    if (!display.window) {
        return false;
    }
    TakeNewWindow(width, height, iconPath);

    display.context = SDL_GL_CreateContext(display.window);
    display.askedSwapInterval = kNoSwapInterval;
    if (!display.context) {
        return true;
    }
    SDL_GL_MakeCurrent(display.window, display.context);
    glContextReady = true;
    if (!SdlShared::LoadFramebufferFunctions() || !SdlShared::CreateFrameTarget(display.frame, width, height) ||
        !display.frame.canBlit) {
        SdlShared::DestroyFrameTarget(display.frame);
        FitDirectDrawing();
    }
    ChooseWindowCopy();
    return true;
}

bool SetWindowed(bool windowed) {
    if (!display.window) {
        return false;
    }
    int width, height;
    WindowSizeFor(display.frameWidth, display.frameHeight, windowed, width, height);
    if (windowed) {
        if (SDL_SetWindowFullscreen(display.window, 0) != 0) {
            return false;
        }
        SDL_SetWindowBordered(display.window, SDL_TRUE);
        SDL_SetWindowSize(display.window, width, height);
        SDL_SetWindowPosition(display.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
        // Sized and placed over the desktop first, as OpenWindow does, for a desktop
        // without a window manager to honour the full-screen request.
        SDL_SetWindowBordered(display.window, SDL_FALSE);
        SDL_SetWindowPosition(display.window, 0, 0);
        SDL_SetWindowSize(display.window, width, height);
        if (SDL_SetWindowFullscreen(display.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            return false;
        }
    }
    // The software rasteriser's back buffer keeps its old size until a swap, and a
    // copy of part of it sized for the new window is an X error that ends the game:
    // whole swaps from now on.
    display.copySubBuffer = nullptr;
    display.wholeFramesOwed = kWholeFramesAfterResize;
    // A frame in memory goes whole onto the window's new surface.
    display.windowNeedsFrame = true;
    return true;
}

void SetWindowScale(int scale) { display.requestedScale = scale < 0 ? 0 : scale; }

void ExpectWindow(int width, int height, bool windowed) {
    display.expectedWidth = width;
    display.expectedHeight = height;
    display.expectedWindowed = windowed;
}

void SetRenderer(Renderer renderer) { display.renderer = renderer; }

Renderer GetRenderer() { return display.renderer; }

PixelFrame SoftwareFrame() {
    if (!SoftwareOpen()) {
        return {};
    }
    return {display.pixels.data(), display.frameWidth, display.frameHeight};
}

void CloseWindow() {
    display.pixels = {};
    if (display.context) {
        SdlShared::DestroyFrameTarget(display.frame);
        SDL_GL_MakeCurrent(display.window, nullptr);
        SDL_GL_DeleteContext(display.context);
        display.context = nullptr;
        display.copySubBuffer = nullptr;
    }
    for (Uint32 type : kPolledEventTypes) {
        SDL_EventState(type, SDL_ENABLE);
    }
    SDL_SetEventFilter(nullptr, nullptr);
    if (display.window) {
        SDL_DelEventWatch(WatchWindowDamage, nullptr);
    }
}

bool IsWindowOpen() { return display.window != nullptr; }

void* WindowHandle() { return display.window; }

bool SetSwapInterval(int interval) {
    if (!display.context) {
        return false;
    }
    if (interval != display.askedSwapInterval) {
        display.askedSwapInterval = interval;
        display.swapIntervalTaken = SDL_GL_SetSwapInterval(interval) == 0;
    }
    return display.swapIntervalTaken;
}

void Present(bool frameChanged, const FrameRegion* changed) {
    input.NextFrame();
    SdlAudio::RestWhenQuiet();
    if (SoftwareOpen()) {
        if (!frameChanged && !display.windowNeedsFrame) {
            return;
        }
        const bool whole = display.windowNeedsFrame || !changed;
        display.windowNeedsFrame = false;
        int width = 0, height = 0;
        SDL_GetWindowSize(display.window, &width, &height);
        FrameScaler::WindowRect rect;
        if (!whole) {
            rect = FrameScaler::WindowRectOf(changed->x1, changed->y1, changed->x2, changed->y2, display.frameWidth,
                                             display.frameHeight, width, height);
        }
        PresentSoftwareRect(rect, whole);
        return;
    }
    if (!display.context) {
        return;
    }
    if (display.wholeFramesOwed > 0) {
        --display.wholeFramesOwed;
        display.windowNeedsFrame = true;
    }
    // The window still shows this very frame: no copy, no swap.
    if (!frameChanged && !display.windowNeedsFrame && display.frame.framebuffer) {
        return;
    }
    const bool whole = display.windowNeedsFrame || !changed;
    display.windowNeedsFrame = false;
    if (display.frame.framebuffer) {
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(display.window, &width, &height);
        if (display.copySubBuffer) {
            SdlShared::WindowBox box{0, 0, width, height};
            if (!whole) {
                box = SdlShared::WindowBoxOf(changed->x1, changed->y1, changed->x2, changed->y2, display.frameWidth,
                                             display.frameHeight, width, height);
            }
            if (box.width <= 0 || box.height <= 0) {
                return;
            }
            SdlShared::BlitFrameToWindow(display.frame, width, height, whole ? nullptr : &box);
            // The copy flushes the drawing first, as a swap would.
            display.copySubBuffer(display.x11Display, display.x11Window, box.x, box.y, box.width, box.height);
            return;
        }
        SdlShared::BlitFrameToWindow(display.frame, width, height);
    }
    SDL_GL_SwapWindow(display.window);
    if (!display.frame.framebuffer) {
        FitDirectDrawing();
    }
}

unsigned FrameReadBuffer() {
    if (display.frameFlushHook && (display.context || SoftwareOpen())) {
        display.frameFlushHook();
    }
    return display.frame.framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK;
}

bool FrameKeptAcrossPresents() { return display.frame.framebuffer != 0 || SoftwareOpen(); }

void SetFrameFlushHook(void (*flush)()) { display.frameFlushHook = flush; }

PumpResult PumpOneEvent() {
    // The queue is filled by the pump the input polls share: a frame asks the X
    // server once, not once per poll.
    PumpInput();
    SDL_Event event;
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) {
        return PumpResult::Nothing;
    }
    return IsCloseRequest(event) ? PumpResult::Quit : PumpResult::Handled;
}

bool HasFocus() {
    if (!display.window) {
        return false;
    }
    // As of the last pump: each frame pumps once, so a change is seen a frame later
    // at most, without asking the X server again.
    return (SDL_GetWindowFlags(display.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool WaitUntilActive() {
    while (display.window) {
        if (SDL_GetWindowFlags(display.window) & SDL_WINDOW_INPUT_FOCUS) {
            return false;
        }
        SDL_Event event;
        // The slice lets a focus change that brought no event of its own be seen too.
        if (SDL_WaitEventTimeout(&event, kInactiveWaitSliceMs) && IsCloseRequest(event)) {
            return true;
        }
    }
    return false;
}

int MouseX() {
    int x, y;
    PointerInFrame(x, y);
    return x;
}

int MouseY() {
    int x, y;
    PointerInFrame(x, y);
    return y;
}

bool MouseButtonDown() {
    PumpInput();
    return input.Poll(kButtonInput);
}

bool MouseButtonDownOnDevice() {
    PumpInput();  // the global state is refreshed by the events this takes in
    return (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
}

bool IsKeyHeld(int usbUsage) {
    PumpInput();
    // SDL's scancodes are the USB usage codes of the keyboard page.
    return usbUsage > 0 && usbUsage < kButtonInput && input.Poll(usbUsage);
}

bool IsSeenKeyPressHeld(int usbUsage) {
    PumpInput();
    return usbUsage > 0 && usbUsage < kButtonInput && input.SeenPressHeld(usbUsage);
}

void ClearKeyboardState() {
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_ResetKeyboard();
    }
    input.Forget(0, kButtonInput);
}

int StepCursorCounter(bool show) {
    display.cursorCounter += show ? 1 : -1;
    SDL_ShowCursor(display.cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return display.cursorCounter;
}

uint32_t Ticks() { return SDL_GetTicks(); }
uint64_t PerformanceCounter() { return SDL_GetPerformanceCounter(); }
uint64_t PerformanceFrequency() { return SDL_GetPerformanceFrequency(); }
void SleepMilliseconds(uint32_t milliseconds) { SDL_Delay(milliseconds); }

// One absolute sleep on the monotonic clock: with the timer slack cut (OpenWindow) the
// kernel ends it within microseconds of the deadline, so nothing is left to spin.
// SDL's counter may run on a clock of its own, so the wait is measured on it and laid
// onto the monotonic clock; the few microseconds the two drift apart in a frame are
// slept again by whoever checks the counter afterwards.
void SleepUntilCounter(uint64_t counter) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    if (counter <= now || frequency == 0) {
        return;
    }
    constexpr uint64_t kNanosecondsPerSecond = 1000000000;
    const auto waitNs =
        static_cast<uint64_t>(static_cast<unsigned __int128>(counter - now) * kNanosecondsPerSecond / frequency);
    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    const uint64_t endNs = static_cast<uint64_t>(until.tv_nsec) + waitNs;
    until.tv_sec += static_cast<time_t>(endNs / kNanosecondsPerSecond);
    until.tv_nsec = static_cast<long>(endNs % kNanosecondsPerSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

void ShowModalMessageBox(const char* caption, const char* text) {
    // The box is another program's window: whatever pointer grab this one holds would
    // keep every click from it.
    if (display.window) {
        SDL_SetWindowGrab(display.window, SDL_FALSE);
        SDL_CaptureMouse(SDL_FALSE);
    }
    if (!SdlMessageBox::Show(caption ? caption : "", text ? text : "", display.window)) {
        std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");  // not seen on a desktop
    }
}

// The desktop's files are on disk as soon as they are written, and its window
// closes with the program.
void KeepWrittenFiles() {}
void OnLeave(void (*)()) {}
void ShowEnded() {}

bool OpenWithDefaultHandler(const char* target) { return SdlShared::SpawnDefaultHandler(target); }

std::string ExecutableFolder() { return SdlShared::ExecutableFolderOfProcess(); }

std::string UserDataFolder(const char* program) { return SdlShared::UserDataFolderOfProcess(program); }

bool DecodeBmp(const char* path, std::vector<uint8_t>& pixels, int& width, int& height, const char*& failure) {
    return SdlShared::DecodeBmpFile(path, pixels, width, height, failure);
}

}  // namespace Platform
