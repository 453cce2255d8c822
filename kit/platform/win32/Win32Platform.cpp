// The game's platform on Windows: a Win32 window showing the frame drawn in memory
// through GDI, or a WGL context and the scaled frame target; messages, focus, polled
// input, clocks, message boxes and links. opengl32.dll is imported lazily (see
// cmake/ZirpLazyOpenGl.cmake): only a window drawn with OpenGL loads it.
#include "kit/platform/Platform.h"

#include <windows.h>
#include <delayimp.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <shlobj.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kit/platform/shared/BmpFile.h"
#include "kit/platform/shared/FrameScaler.h"
#include "kit/platform/shared/GlFrameTarget.h"
#include "kit/platform/shared/InputLatch.h"
#include "kit/platform/win32/Win32Resources.h"

namespace {

constexpr DWORD kInactiveWaitSliceMs = 100;  // how often a background wait looks at the focus again
constexpr UINT kTimerPeriodMs = 1;           // without a fine timer, the pacing sleeps in steps this fine
// Older headers lack it; systems before Windows 10 1803 refuse it, and get Sleep instead.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif
constexpr int kColourBits = 24;
constexpr const char* kIconResource = ZIRP_ICON_RESOURCE;
constexpr const char* kSwapControlExtension = "GL_EXT_swap_control";
constexpr int kVirtualKeyCount = 256;
constexpr const char* kOpenGlLibrary = "opengl32.dll";

using SwapIntervalFunction = BOOL(WINAPI*)(int interval);

struct Display {
    HWND window = nullptr;
    int windowScale = 0;  // for the next window: 0 the largest whole multiple that fits
    HDC deviceContext = nullptr;
    HGLRC context = nullptr;
    GlFrameTarget::FrameTarget frame;
    int frameWidth = 0, frameHeight = 0;
    SwapIntervalFunction swapInterval = nullptr;
    bool timerPeriodSet = false;
    // The frame pacing's timer, which ends a wait within a fraction of a millisecond
    // without raising the whole system's timer rate; null where the system has none.
    HANDLE frameTimer = nullptr;
    bool frameTimerTried = false;
    // The window was asked to close (its close box, Alt+F4) or was destroyed; the
    // pump reports it once as a quit.
    bool closeRequested = false;
    // The window lost what it showed (painted, resized, shown again) since the last
    // real present: an unchanged frame must still be put on it.
    bool windowNeedsFrame = true;
    void (*frameFlushHook)() = nullptr;
    // Keys that were down when the keyboard state was cleared: they read as up
    // until they have been released once.
    bool keyForgotten[kVirtualKeyCount] = {};
    HKL keyboardLayout = nullptr;
    // Software drawing (the default: no GL driver in memory): the frame is a DIB
    // section's pixels, top row first, in the very layout GDI copies from.
    Platform::Renderer renderer = Platform::Renderer::Software;
    HBITMAP frameSection = nullptr;
    uint32_t* framePixels = nullptr;
};
Display display;
// Virtual keys and, after them, the left button, as the game's polls see them.
constexpr int kButtonInput = kVirtualKeyCount;
InputLatch input{kButtonInput + 1};

// A key message's virtual key, by side where the game asks by side.
int SidedVirtualKey(WPARAM wParam, LPARAM lParam) {
    const bool extended = (lParam & (1 << 24)) != 0;
    switch (wParam) {
        case VK_SHIFT: return int(MapVirtualKeyA(UINT((lParam >> 16) & 0xFF), MAPVK_VSC_TO_VK_EX));
        case VK_CONTROL: return extended ? VK_RCONTROL : VK_LCONTROL;
        case VK_MENU: return extended ? VK_RMENU : VK_LMENU;
        default: return int(wParam);
    }
}

// Every press and release the window hears goes to the latch, whichever loop
// dispatched it.
void LatchInputMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
            const int key = SidedVirtualKey(wParam, lParam);
            if (key > 0 && key < kVirtualKeyCount && !(down && display.keyForgotten[key])) input.Change(key, down);
            break;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: input.Change(kButtonInput, message == WM_LBUTTONDOWN); break;
        default: break;
    }
}

}  // namespace

// The lazy import of opengl32.dll (cmake/ZirpLazyOpenGl.cmake) and its helper.
extern "C" {
extern const ImgDelayDescr ZIRP_LAZY_GL_DESCRIPTOR;
extern IMAGE_DOS_HEADER __ImageBase;
FARPROC WINAPI __delayLoadHelper2(PCImgDelayDescr descriptor, FARPROC* slot);
}

namespace {

bool SoftwareOpen() { return display.framePixels != nullptr; }

bool ClientSize(int& width, int& height) {
    RECT client{};
    if (!display.window || !GetClientRect(display.window, &client)) return false;
    width = client.right - client.left;
    height = client.bottom - client.top;
    return true;
}

// How GDI reads rows of the frame as a DIB of their own. Every copy below takes
// whole DIBs of this kind, so no source row is ever counted from the bottom.
BITMAPINFO FrameRows(int rows) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = display.frameWidth;
    info.bmiHeader.biHeight = -rows;  // negative: top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

bool MakeFrameSection() {
    const BITMAPINFO info = FrameRows(display.frameHeight);
    void* bits = nullptr;
    display.frameSection = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!display.frameSection || !bits) {
        if (display.frameSection) DeleteObject(display.frameSection);
        display.frameSection = nullptr;
        return false;
    }
    display.framePixels = static_cast<uint32_t*>(bits);
    return true;
}

// Puts the window pixels of rect that show the frame on the window; whole paints
// the whole window, the black bars around the frame included.
void PaintSoftwareFrame(HDC dc, FrameScaler::WindowRect rect, bool whole) {
    int width = 0, height = 0;
    if (!dc || !ClientSize(width, height) || width <= 0 || height <= 0) return;
    const int frameWidth = display.frameWidth, frameHeight = display.frameHeight;
    const FrameScaler::WindowRect box =
        FrameScaler::WindowRectOf(0, 0, frameWidth, frameHeight, frameWidth, frameHeight, width, height);
    if (whole) {
        SaveDC(dc);
        ExcludeClipRect(dc, box.x1, box.y1, box.x2, box.y2);
        const RECT client{0, 0, width, height};
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        RestoreDC(dc, -1);
        rect = box;
    }
    rect = {std::max(rect.x1, box.x1), std::max(rect.y1, box.y1), std::min(rect.x2, box.x2),
            std::min(rect.y2, box.y2)};
    if (rect.Empty()) return;
    const int boxWidth = box.x2 - box.x1, boxHeight = box.y2 - box.y1;
    if (boxWidth == frameWidth && boxHeight == frameHeight) {
        // Scale 1: the changed rows, as a DIB of their own, copied as they are.
        const int rows = rect.y2 - rect.y1;
        const BITMAPINFO info = FrameRows(rows);
        const uint32_t* first = display.framePixels + static_cast<ptrdiff_t>(rect.y1 - box.y1) * frameWidth;
        SetDIBitsToDevice(dc, rect.x1, rect.y1, DWORD(rect.x2 - rect.x1), DWORD(rows), rect.x1 - box.x1, 0, 0,
                          UINT(rows), first, &info, DIB_RGB_COLORS);
        return;
    }
    // Scaled: the whole frame stretched over its box but drawn only inside rect, so
    // a window pixel comes out the same however the changes were cut.
    SaveDC(dc);
    IntersectClipRect(dc, rect.x1, rect.y1, rect.x2, rect.y2);
    SetStretchBltMode(dc, COLORONCOLOR);  // nearest pixel, never blended
    const BITMAPINFO info = FrameRows(frameHeight);
    StretchDIBits(dc, box.x1, box.y1, boxWidth, boxHeight, 0, 0, frameWidth, frameHeight, display.framePixels, &info,
                  DIB_RGB_COLORS, SRCCOPY);
    RestoreDC(dc, -1);
}

// Loads opengl32.dll and binds every GL function the program calls, before the
// first call: the toolchain's lazy-import thunk keeps a first call's integer
// arguments but not its floating-point ones (glColor3f would draw black).
bool BindOpenGl() {
    if (!LoadLibraryA(kOpenGlLibrary)) return false;
    const ImgDelayDescr& imports = ZIRP_LAZY_GL_DESCRIPTOR;
    char* const base = reinterpret_cast<char*>(&__ImageBase);
    FARPROC* slot = reinterpret_cast<FARPROC*>(base + imports.rvaIAT);
    for (auto* name = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + imports.rvaINT); name->u1.AddressOfData;
         ++name, ++slot) {
        __delayLoadHelper2(&imports, slot);
    }
    return true;
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LatchInputMessage(message, wParam, lParam);
    switch (message) {
        case WM_CLOSE:  // the window stays; the game shuts down in its own order
            display.closeRequested = true;
            return 0;
        case WM_DESTROY:
            display.closeRequested = true;
            PostQuitMessage(0);
            return 0;
        case WM_PAINT:
            // The frame in memory is what the window last showed (or is about to).
            if (SoftwareOpen()) {
                PAINTSTRUCT paint;
                if (HDC dc = BeginPaint(window, &paint)) {
                    PaintSoftwareFrame(dc, {}, true);
                    EndPaint(window, &paint);
                }
                return 0;
            }
            display.windowNeedsFrame = true;
            break;
        case WM_SIZE:
        case WM_SHOWWINDOW:
        case WM_ACTIVATE: display.windowNeedsFrame = true; break;
        case WM_ERASEBKGND:
            if (display.context || SoftwareOpen()) return 1;  // the next paint covers the whole window
            break;
        default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void* LookUpGlFunction(const char* name) {
    PROC function = wglGetProcAddress(name);
    // Some drivers answer 1, 2, 3 or -1 for functions they do not export this way.
    const INT_PTR value = reinterpret_cast<INT_PTR>(function);
    if (value == 0 || value == 1 || value == 2 || value == 3 || value == -1) {
        static HMODULE library = GetModuleHandleA(kOpenGlLibrary);
        function = library ? GetProcAddress(library, name) : nullptr;
    }
    return reinterpret_cast<void*>(function);
}

// Without a frame target the kit draws straight to the window: keep its frame in
// the middle of whatever the window's client area is.
void FitDirectDrawing() {
    int width = 0, height = 0;
    if (!ClientSize(width, height)) return;
    GlFrameTarget::Letterbox box = GlFrameTarget::FitFrame(display.frameWidth, display.frameHeight, width, height);
    glViewport(box.x, box.y, box.width, box.height);
}

bool MakeGlContext() {
    display.deviceContext = GetDC(display.window);
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = kColourBits;
    format.iLayerType = PFD_MAIN_PLANE;  // no alpha, accumulation, depth or stencil bits
    const int chosen = display.deviceContext ? ChoosePixelFormat(display.deviceContext, &format) : 0;
    if (chosen == 0) {
        Platform::ShowMessageBox("ChoosePixelFormat failed", "Could not initialiaze opengl");
        Platform::ShowMessageBox("Could not select fixel format", "OpenGl error");
        return false;
    }
    SetPixelFormat(display.deviceContext, chosen, &format);
    display.context = wglCreateContext(display.deviceContext);
    if (!display.context) {
        Platform::ShowMessageBox("Could not create openGL Context", "OpenGl error");
        return false;
    }
    if (!wglMakeCurrent(display.deviceContext, display.context)) {
        wglDeleteContext(display.context);
        display.context = nullptr;
        Platform::ShowMessageBox("Could not make  openGL Context", "OpenGl error");
        return false;
    }
    return true;
}

// The vertical-sync entry point, when the driver lists the extension.
void FindSwapControl() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    bool listed = extensions && std::strstr(extensions, kSwapControlExtension);
    using ExtensionsFunction = const char*(WINAPI*)();
    auto wglExtensions = reinterpret_cast<ExtensionsFunction>(LookUpGlFunction("wglGetExtensionsStringEXT"));
    if (!listed && wglExtensions) {
        const char* list = wglExtensions();
        listed = list && std::strstr(list, kSwapControlExtension);
    }
    if (!listed) return;
    display.swapInterval = reinterpret_cast<SwapIntervalFunction>(LookUpGlFunction("wglSwapIntervalEXT"));
    if (!display.swapInterval) Platform::ShowMessageBox("Problem receiving vbl information", "ProcAddress pb");
}

// The key's virtual key through the player's layout (to its scan code and back),
// so a key is found where the layout puts it.
int LayoutVirtualKey(int virtualKey) {
    const UINT scanCode = MapVirtualKeyExA(UINT(virtualKey), MAPVK_VK_TO_VSC, display.keyboardLayout);
    const UINT mapped = scanCode ? MapVirtualKeyExA(scanCode, MAPVK_VSC_TO_VK, display.keyboardLayout) : 0;
    return mapped ? int(mapped) : virtualKey;
}

bool VirtualKeyDown(int virtualKey) {
    if (virtualKey <= 0 || virtualKey >= kVirtualKeyCount) return false;
    const bool down = (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
    bool& forgotten = display.keyForgotten[virtualKey];
    if (!down) forgotten = false;
    return down && !forgotten;
}

// The presses and releases waiting in the queue reach the window (and so the latch)
// in their order now, not one message a frame.
void TakeInputMessages() {
    MSG message;
    while (PeekMessageA(&message, display.window, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    while (PeekMessageA(&message, display.window, WM_LBUTTONDOWN, WM_LBUTTONUP, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
}

// The latch's view of a key or the button after the messages so far; what reached
// another window meanwhile (a box's, or one in front) comes from the device's state.
bool PollInput(int latchInput, int virtualKey, bool seenPressOnly) {
    if (display.window) TakeInputMessages();
    input.Change(latchInput, VirtualKeyDown(virtualKey));
    return seenPressOnly ? input.SeenPressHeld(latchInput) : input.Poll(latchInput);
}

int ButtonVirtualKey() { return GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON; }

// The style and outer rectangle of the game's window: full screen is a borderless
// window over the whole desktop, which keeps its own resolution (the frame is scaled
// onto it); a window is a whole multiple of the frame, centred.
void PlaceWindow(int width, int height, bool windowed, DWORD& style, RECT& outer) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (windowed) {
        style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        int scale = display.windowScale;
        if (scale <= 0) {
            RECT workArea{0, 0, screenWidth, screenHeight};
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
            scale = GlFrameTarget::ChooseWindowScale(width, height, workArea.right - workArea.left,
                                                     workArea.bottom - workArea.top);
        }
        SetRect(&outer, 0, 0, width * scale, height * scale);
        AdjustWindowRect(&outer, style, FALSE);
    } else {
        style = WS_POPUP | WS_VISIBLE;
        SetRect(&outer, 0, 0, screenWidth, screenHeight);
    }
    OffsetRect(&outer, (screenWidth - (outer.right - outer.left)) / 2 - outer.left,
               (screenHeight - (outer.bottom - outer.top)) / 2 - outer.top);
}

// USB HID usage codes of the keyboard page to Windows virtual keys, for the keys the
// kit names. Zero: no key.
int VirtualKeyOfUsage(int usage) {
    if (usage >= 4 && usage <= 29) return 'A' + (usage - 4);           // letters
    if (usage >= 30 && usage <= 38) return '1' + (usage - 30);         // digits 1..9
    if (usage >= 58 && usage <= 69) return VK_F1 + (usage - 58);       // F1..F12
    if (usage >= 89 && usage <= 97) return VK_NUMPAD1 + (usage - 89);  // keypad 1..9
    switch (usage) {
        case 39: return '0';
        case 40: return VK_RETURN;
        case 41: return VK_ESCAPE;
        case 42: return VK_BACK;
        case 43: return VK_TAB;
        case 44: return VK_SPACE;
        case 45: return VK_OEM_MINUS;
        case 46: return VK_OEM_PLUS;
        case 47: return VK_OEM_4;
        case 48: return VK_OEM_6;
        case 49: return VK_OEM_5;
        case 51: return VK_OEM_1;
        case 52: return VK_OEM_7;
        case 53: return VK_OEM_3;
        case 54: return VK_OEM_COMMA;
        case 55: return VK_OEM_PERIOD;
        case 56: return VK_OEM_2;
        case 71: return VK_SCROLL;
        case 79: return VK_RIGHT;
        case 80: return VK_LEFT;
        case 81: return VK_DOWN;
        case 82: return VK_UP;
        case 83: return VK_NUMLOCK;
        case 84: return VK_DIVIDE;
        case 85: return VK_MULTIPLY;
        case 86: return VK_SUBTRACT;
        case 87: return VK_ADD;
        case 98: return VK_NUMPAD0;
        case 99: return VK_DECIMAL;
        case 156: return VK_CLEAR;
        case 224: return VK_LCONTROL;
        case 225: return VK_LSHIFT;
        case 226: return VK_LMENU;
        case 227: return VK_LWIN;
        case 228: return VK_RCONTROL;
        case 229: return VK_RSHIFT;
        case 230: return VK_RMENU;
        case 231: return VK_RWIN;
        default: return 0;
    }
}

// Sides the layout mapping folds together (Shift, Control, Alt) are asked by side.
bool IsSidedKey(int virtualKey) {
    return virtualKey == VK_LSHIFT || virtualKey == VK_RSHIFT || virtualKey == VK_LCONTROL ||
           virtualKey == VK_RCONTROL || virtualKey == VK_LMENU || virtualKey == VK_RMENU;
}

HANDLE FrameTimer() {
    if (!display.frameTimerTried) {
        display.frameTimerTried = true;
        display.frameTimer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                                    TIMER_MODIFY_STATE | SYNCHRONIZE);
    }
    return display.frameTimer;
}

// Sleeps waitUs microseconds on the fine timer, or where the system has none, one
// millisecond step of Sleep.
void SleepAbout(uint64_t waitUs) {
    if (HANDLE timer = FrameTimer()) {
        LARGE_INTEGER due;
        due.QuadPart = -static_cast<LONGLONG>(waitUs * 10);  // relative, in 100 ns steps
        if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
            WaitForSingleObject(timer, INFINITE);
            return;
        }
    }
    Sleep(1);  // one period of the timer that OpenWindow set fine
}

}  // namespace

namespace Platform {

void SetRenderer(Renderer renderer) { display.renderer = renderer; }

Renderer GetRenderer() { return display.renderer; }

PixelFrame SoftwareFrame() {
    if (!SoftwareOpen()) return {};
    return {display.framePixels, display.frameWidth, display.frameHeight};
}

// The icon is the program's own, from its resources (the same picture as iconPath,
// which is for platforms without resources).
bool OpenWindow(int width, int height, bool windowed, const char* title, const char*, bool& glContextReady) {
    glContextReady = false;
    if (display.window) return false;  // one window per run
    if (!title) title = "";
    if (!FrameTimer() && timeBeginPeriod(kTimerPeriodMs) == TIMERR_NOERROR) display.timerPeriodSet = true;

    const HINSTANCE module = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = module;
    windowClass.hIcon = LoadIconA(module, kIconResource);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = title;
    if (!RegisterClassA(&windowClass)) return false;

    DWORD style;
    RECT outer{};
    PlaceWindow(width, height, windowed, style, outer);
    display.window = CreateWindowExA(0, title, title, style, outer.left, outer.top, outer.right - outer.left,
                                     outer.bottom - outer.top, nullptr, nullptr, module, nullptr);
    if (!display.window) return false;
    display.frameWidth = width;
    display.frameHeight = height;
    display.closeRequested = false;
    display.windowNeedsFrame = true;
    ShowWindow(display.window, SW_SHOW);
    UpdateWindow(display.window);
    SetForegroundWindow(display.window);
    display.keyboardLayout = GetKeyboardLayout(0);

    if (display.renderer == Renderer::Software) {
        glContextReady = MakeFrameSection();
        return true;
    }
    if (!BindOpenGl()) return true;
    if (!MakeGlContext()) return true;  // a window that shows nothing is still a window
    glContextReady = true;
    FindSwapControl();
    if (!GlFrameTarget::LoadFramebufferFunctions(LookUpGlFunction) ||
        !GlFrameTarget::CreateFrameTarget(display.frame, width, height) || !display.frame.canBlit) {
        GlFrameTarget::DestroyFrameTarget(display.frame);
        FitDirectDrawing();
    }
    return true;
}

void SetWindowScale(int scale) { display.windowScale = scale < 0 ? 0 : scale; }

void ExpectWindow(int, int, bool) {}

bool SetWindowed(bool windowed) {
    if (!display.window) return false;
    DWORD style;
    RECT outer{};
    PlaceWindow(display.frameWidth, display.frameHeight, windowed, style, outer);
    SetWindowLongPtrA(display.window, GWL_STYLE, LONG_PTR(style));
    // The style takes effect with the frame change; the drawing follows the new client size.
    if (!SetWindowPos(display.window, HWND_TOP, outer.left, outer.top, outer.right - outer.left,
                      outer.bottom - outer.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW))
        return false;
    if (!SoftwareOpen() && !display.frame.framebuffer) FitDirectDrawing();
    display.windowNeedsFrame = true;
    return true;
}

void CloseWindow() {
    if (display.frameSection) {
        DeleteObject(display.frameSection);
        display.frameSection = nullptr;
        display.framePixels = nullptr;
    }
    if (display.context) {
        GlFrameTarget::DestroyFrameTarget(display.frame);
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(display.context);
        display.context = nullptr;
    }
    if (display.deviceContext) {
        ReleaseDC(display.window, display.deviceContext);
        display.deviceContext = nullptr;
    }
    display.swapInterval = nullptr;
    if (display.timerPeriodSet) {
        timeEndPeriod(kTimerPeriodMs);
        display.timerPeriodSet = false;
    }
}

bool IsWindowOpen() { return display.window != nullptr && IsWindow(display.window); }

void* WindowHandle() { return display.window; }

bool SetSwapInterval(int interval) { return display.swapInterval && display.swapInterval(interval); }

// Under OpenGL the whole frame is copied every time; the frame in memory puts only
// the changed region on the window.
void Present(bool frameChanged, const FrameRegion* changed) {
    input.NextFrame();
    if (SoftwareOpen()) {
        if (!frameChanged && !display.windowNeedsFrame) return;
        const bool whole = display.windowNeedsFrame || !changed;
        display.windowNeedsFrame = false;
        FrameScaler::WindowRect rect;
        int width = 0, height = 0;
        if (!whole && ClientSize(width, height)) {
            rect = FrameScaler::WindowRectOf(changed->x1, changed->y1, changed->x2, changed->y2, display.frameWidth,
                                             display.frameHeight, width, height);
            if (rect.Empty()) return;
            // A pixel more around: GDI's stretch may round a window pixel's source
            // the other way at a fractional scale.
            rect = {rect.x1 - 1, rect.y1 - 1, rect.x2 + 1, rect.y2 + 1};
        }
        HDC dc = GetDC(display.window);
        PaintSoftwareFrame(dc, rect, whole);
        ReleaseDC(display.window, dc);
        GdiFlush();  // the kit writes the frame's pixels again next
        return;
    }
    if (!display.context) return;
    // The window still shows this very frame: no copy, no swap.
    if (!frameChanged && !display.windowNeedsFrame && display.frame.framebuffer) return;
    display.windowNeedsFrame = false;
    if (display.frame.framebuffer) {
        int width = 0, height = 0;
        ClientSize(width, height);
        GlFrameTarget::BlitFrameToWindow(display.frame, width, height);
    }
    SwapBuffers(display.deviceContext);
    if (!display.frame.framebuffer) FitDirectDrawing();
}

unsigned FrameReadBuffer() {
    if (display.frameFlushHook && (display.context || SoftwareOpen())) display.frameFlushHook();
    return display.frame.framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK;
}

bool FrameKeptAcrossPresents() { return display.frame.framebuffer != 0 || SoftwareOpen(); }

void SetFrameFlushHook(void (*flush)()) { display.frameFlushHook = flush; }

PumpResult PumpOneEvent() {
    if (display.closeRequested) {
        display.closeRequested = false;
        return PumpResult::Quit;
    }
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return PumpResult::Nothing;
    if (message.message == WM_QUIT) return PumpResult::Quit;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    if (display.closeRequested) {
        display.closeRequested = false;
        return PumpResult::Quit;
    }
    return PumpResult::Handled;
}

// A minimised window can stay the foreground one (nothing else to take it): it is
// not in front for the game, which then rests instead of drawing for nobody.
bool HasFocus() { return display.window && GetForegroundWindow() == display.window && !IsIconic(display.window); }

bool WaitUntilActive() {
    while (IsWindowOpen()) {
        if (HasFocus()) return false;
        // The slice lets a focus change that brought no message of its own be seen too.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kInactiveWaitSliceMs, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return true;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (display.closeRequested) {
            display.closeRequested = false;
            return true;
        }
    }
    return false;
}

namespace {
// Under Wine every reading of the pointer is a trip to the Wine server, with a look at
// the registry: the polls of one frame, within a millisecond, share one reading.
constexpr uint64_t kPointerReadingReuseUs = 1000;
struct PointerReading {
    HWND window = nullptr;
    uint64_t counter = 0;
    int x = -1, y = -1;
};
PointerReading lastPointer;

// The pointer in frame coordinates, also when it is outside the window.
void PointerInFrame(int& x, int& y) {
    const uint64_t now = PerformanceCounter(), frequency = PerformanceFrequency();
    if (lastPointer.window && lastPointer.window == display.window && frequency != 0 && now >= lastPointer.counter &&
        (now - lastPointer.counter) * 1000000 / frequency < kPointerReadingReuseUs) {
        x = lastPointer.x;
        y = lastPointer.y;
        return;
    }
    POINT point{};
    int width = 0, height = 0;
    if (!display.window || !GetCursorPos(&point) || !ScreenToClient(display.window, &point) ||
        !ClientSize(width, height)) {
        x = y = -1;
        lastPointer.window = nullptr;
        return;
    }
    x = point.x;
    y = point.y;
    GlFrameTarget::WindowToFrame(display.frameWidth, display.frameHeight, width, height, x, y);
    lastPointer = {display.window, now, x, y};
}
}  // namespace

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

bool MouseButtonDown() { return PollInput(kButtonInput, ButtonVirtualKey(), false); }

bool MouseButtonDownOnDevice() { return VirtualKeyDown(ButtonVirtualKey()); }

namespace {
bool PollKey(int usbUsage, bool seenPressOnly) {
    int virtualKey = VirtualKeyOfUsage(usbUsage);
    if (virtualKey == 0) return false;
    virtualKey = IsSidedKey(virtualKey) ? virtualKey : LayoutVirtualKey(virtualKey);
    if (virtualKey <= 0 || virtualKey >= kVirtualKeyCount) return false;
    return PollInput(virtualKey, virtualKey, seenPressOnly);
}
}  // namespace

bool IsKeyHeld(int usbUsage) { return PollKey(usbUsage, false); }

bool IsSeenKeyPressHeld(int usbUsage) { return PollKey(usbUsage, true); }

void ClearKeyboardState() {
    BYTE cleared[kVirtualKeyCount] = {};
    SetKeyboardState(cleared);
    for (int key = 1; key < kVirtualKeyCount; ++key) display.keyForgotten[key] = (GetAsyncKeyState(key) & 0x8000) != 0;
    input.Forget(0, kVirtualKeyCount);
    display.keyboardLayout = GetKeyboardLayout(0);
}

int StepCursorCounter(bool show) { return ShowCursor(show ? TRUE : FALSE); }

uint32_t Ticks() { return GetTickCount(); }

uint64_t PerformanceCounter() {
    LARGE_INTEGER counter;
    return QueryPerformanceCounter(&counter) ? uint64_t(counter.QuadPart) : 0;
}

uint64_t PerformanceFrequency() {
    LARGE_INTEGER frequency;
    return QueryPerformanceFrequency(&frequency) ? uint64_t(frequency.QuadPart) : 0;
}

void SleepMilliseconds(uint32_t milliseconds) { Sleep(milliseconds); }

// The timer ends the wait just after the counter; should it end short, the last
// microseconds are polled, and a longer rest is slept again.
void SleepUntilCounter(uint64_t counter) {
    constexpr uint64_t kPollUs = 20;
    const uint64_t frequency = PerformanceFrequency();
    for (uint64_t now = PerformanceCounter(); frequency != 0 && now < counter; now = PerformanceCounter()) {
        const uint64_t remainingUs = (counter - now) * 1000000 / frequency;
        if (remainingUs > kPollUs) {
            SleepAbout(remainingUs);
        } else {
            YieldProcessor();
        }
    }
}

void SpinPause() { YieldProcessor(); }

void ShowModalMessageBox(const char* caption, const char* text) {
    // A box opened by a press must not leave the mouse captured by the game's window.
    ReleaseCapture();
    MessageBoxA(display.window, text ? text : "", caption ? caption : "", MB_OK);
}

// The desktop's files are on disk as soon as they are written, and its window
// closes with the program.
void KeepWrittenFiles() {}
void OnLeave(void (*)()) {}
void ShowEnded() {}

bool OpenWithDefaultHandler(const char* target) {
    if (!target) return false;
    // Values above 32 say the handler was started.
    const INT_PTR started =
        reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWMAXIMIZED));
    return started > 32;
}

std::string ExecutableFolder() {
    char name[MAX_PATH + 1] = "";
    const DWORD length = GetModuleFileNameA(nullptr, name, MAX_PATH);
    std::string folder(name, length < MAX_PATH ? length : MAX_PATH);
    const size_t backslash = folder.rfind('\\');
    if (backslash != std::string::npos && backslash > 0) folder.resize(backslash);
    return folder;
}

std::string UserDataFolder(const char* program) {
    char appData[MAX_PATH] = "";
    if (!program || FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData)) ||
        appData[0] == '\0')
        return {};
    return std::string(appData) + "\\" + program;
}

bool DecodeBmp(const char* path, std::vector<uint8_t>& pixels, int& width, int& height, const char*& failure) {
    return BmpFile::DecodeFile(path, pixels, width, height, failure);
}

}  // namespace Platform
