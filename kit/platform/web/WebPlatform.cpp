// The game's platform in a browser page: the canvas (the frame drawn on the CPU and put
// on its 2D context), input
// from the page's events, clocks, links in new tabs and BMP decoding. The game's
// loops block; the pacing wait after each present and every busy wait hand the
// browser a turn (the game's stack set aside under ASYNCIFY), so the page stays alive
// around them. Each turn is a trip through the whole page: an idle frame takes one.
#include "kit/platform/Platform.h"
#include "kit/platform/shared/FrameMapping.h"
#include "kit/platform/shared/InputLatch.h"
#include "kit/platform/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace {

constexpr const char* kCanvas = "#canvas";
// A loop that polls input without presenting still gives the page a turn this often.
constexpr double kBusyYieldMs = 8.0;
// A presented frame is shown at the page's next turn, which the pacing wait right
// after the present gives; a loop that goes on without that wait gives it once this
// much has passed since the last turn (more than a whole paced frame).
constexpr double kOwedTurnMs = 16.0;
// The page's timers count whole milliseconds and fire up to about 0.4 ms late (and,
// once timers have nested, none ends sooner than 4 ms): a wait asks its timer for
// this much less, rounded up, and polls what is left when it fires early.
constexpr uint64_t kTimerLeadUs = 500;
constexpr int kKeyCodes = 256;

struct Page {
    bool windowOpen = false;
    int frameWidth = 0, frameHeight = 0;
    double clientX = -1e9, clientY = -1e9;  // the pointer in the page's CSS pixels
    int touchId = -1;  // the finger that holds the button, -1 for none
    int cursorCounter = 0;
    double lastYieldMs = 0;
    bool turnOwed = false;  // a frame was presented since the page's last turn
    // The canvas's rectangle as read since the last turn: the page lays itself out
    // only in its turns, and asking it costs a look at the whole layout.
    double canvasRect[4] = {};
    bool canvasRectRead = false;
    uint32_t presents = 0;
    void (*frameFlushHook)() = nullptr;
    // Software drawing: the frame in memory, put on the canvas's 2D context.
    std::vector<uint32_t> pixels;
    bool canvasNeedsFrame = true;
};
Page page;
// Keys by usage and, after them, the button. A press and its release can reach the
// page in one turn of a slow frame: such a key still reads as down once, at the next poll.
constexpr int kButtonInput = kKeyCodes;
InputLatch input{kButtonInput + 1};

bool SoftwareOpen() { return !page.pixels.empty(); }

// The keyboard's position names (KeyboardEvent.code) as USB HID usages.
struct KeyName {
    const char* code;
    int usage;
};
constexpr KeyName kKeyNames[] = {
    {"Enter", 40},       {"Escape", 41},       {"Backspace", 42},   {"Tab", 43},
    {"Space", 44},       {"Minus", 45},        {"Equal", 46},       {"BracketLeft", 47},
    {"BracketRight", 48}, {"Backslash", 49},   {"Semicolon", 51},   {"Quote", 52},
    {"Backquote", 53},   {"Comma", 54},        {"Period", 55},      {"Slash", 56},
    {"ScrollLock", 71},  {"ArrowRight", 79},   {"ArrowLeft", 80},   {"ArrowDown", 81},
    {"ArrowUp", 82},     {"NumLock", 83},      {"NumpadDivide", 84}, {"NumpadMultiply", 85},
    {"NumpadSubtract", 86}, {"NumpadAdd", 87}, {"NumpadDecimal", 99}, {"NumpadClear", 156},
    {"ControlLeft", 224}, {"ShiftLeft", 225},  {"AltLeft", 226},    {"MetaLeft", 227},
    {"ControlRight", 228}, {"ShiftRight", 229}, {"AltRight", 230},  {"MetaRight", 231},
};

int UsageOfCode(const char* code) {
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0)
        return 4 + (code[3] - 'A');
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == 0)
        return code[5] == '0' ? 39 : 30 + (code[5] - '1');
    if (std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9' && code[7] == 0)
        return code[6] == '0' ? 98 : 89 + (code[6] - '1');
    if (code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        int number = std::atoi(code + 1);
        if (number >= 1 && number <= 12) return 57 + number;
    }
    for (const KeyName& name : kKeyNames)
        if (std::strcmp(code, name.code) == 0) return name.usage;
    return 0;
}

// The browser's own keys (reload, full screen, developer tools) keep working.
bool BrowserKeepsKey(int usage) { return usage == 62 || usage == 68 || usage == 69; }

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    int usage = UsageOfCode(event->code);
    if (usage <= 0 || usage >= kKeyCodes) return EM_FALSE;
    input.Change(usage, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return BrowserKeepsKey(usage) ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    page.clientX = event->clientX;
    page.clientY = event->clientY;
    if (event->button == 0) {
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) input.Change(kButtonInput, true);
        if (type == EMSCRIPTEN_EVENT_MOUSEUP) input.Change(kButtonInput, false);
    }
    return EM_FALSE;
}

EM_BOOL OnMouseDownOnCanvas(int type, const EmscriptenMouseEvent* event, void* data) {
    OnMouse(type, event, data);
    return EM_TRUE;  // no text selection or drag starts from the board
}

// One finger on the canvas is the left button where it touches: a tap is a click, a
// swipe from a gem a drag. Other fingers are ignored until it is lifted.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (page.touchId >= 0) continue;
            page.touchId = touch.identifier;
        } else if (touch.identifier != page.touchId) {
            continue;
        }
        page.clientX = touch.clientX;
        page.clientY = touch.clientY;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) input.Change(kButtonInput, true);
        if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
            input.Change(kButtonInput, false);
            page.touchId = -1;
        }
    }
    return EM_TRUE;  // no mouse events made up from the touch, no scrolling or zoom
}

// Keys and the button held while the page lost the focus are never seen released.
void ForgetKeys() { input.Forget(0, kKeyCodes); }

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
    ForgetKeys();
    input.Forget(kButtonInput, kButtonInput + 1);
    page.touchId = -1;
    return EM_FALSE;
}

EM_JS(int, PageIsVisible, (), { return document.visibilityState === 'visible' ? 1 : 0; });

// Resumes once the page is shown again: a hidden tab costs no turns at all.
EM_ASYNC_JS(void, WaitUntilVisible, (), {
    await new Promise(function (shown) {
        var look = function () {
            if (document.visibilityState !== 'visible') return;
            document.removeEventListener('visibilitychange', look);
            shown();
        };
        document.addEventListener('visibilitychange', look);
        look();
    });
});

// The canvas's rectangle on the page, in CSS pixels.
EM_JS(void, CanvasRect, (double* rect), {
    var box = Module['canvas'].getBoundingClientRect();
    HEAPF64[rect >> 3] = box.left;
    HEAPF64[(rect >> 3) + 1] = box.top;
    HEAPF64[(rect >> 3) + 2] = box.width;
    HEAPF64[(rect >> 3) + 3] = box.height;
});

EM_JS(void, ShowCanvasCursor, (int visible), { Module['canvas'].style.cursor = visible ? 'default' : 'none'; });

EM_JS(void, EnterFullScreen, (), {
    var stage = document.getElementById('stage') || Module['canvas'];
    if (stage.requestFullscreen && !document.fullscreenElement)
        stage.requestFullscreen().catch(function (e) { console.warn('zirp: no full screen', e); });
});

EM_JS(void, ShowPageMessage, (const char* caption, const char* text), {
    var show = Module['showMessage'];
    if (show) show(UTF8ToString(caption), UTF8ToString(text));
    else console.error(UTF8ToString(caption) + ': ' + UTF8ToString(text));
});

// Files beside the program are served beside the page under the same names. False
// when the browser refused the tab (a blocked pop-up).
EM_JS(int, OpenInNewTab, (const char* target), {
    var link = UTF8ToString(target);
    var folder = zirpFiles.programFolder + '/';
    if (link.indexOf(folder) === 0) link = link.substring(folder.length);
    var tab = window.open(link, '_blank');
    if (!tab) return 0;
    tab.opener = null;
    return 1;
});

// Columns [x1, x2) of rows [y1, y2) of the frame onto the canvas, 0x00RRGGBB to RGBA.
EM_JS(void, PutFrameRect, (const uint32_t* pixels, int width, int x1, int y1, int x2, int y2), {
    var canvas = Module['canvas'];
    var context = Module['zirpFrameContext'];
    if (!context) context = Module['zirpFrameContext'] = canvas.getContext('2d', {alpha: false});
    var w = x2 - x1, h = y2 - y1;
    var image = context.createImageData(w, h);
    var out = image.data, heap = HEAPU32, o = 0;
    for (var y = y1; y < y2; ++y) {
        for (var at = (pixels >> 2) + y * width + x1, end = at + w; at < end; ++at) {
            var p = heap[at];
            out[o++] = (p >> 16) & 255;
            out[o++] = (p >> 8) & 255;
            out[o++] = p & 255;
            out[o++] = 255;
        }
    }
    context.putImageData(image, x1, y1);
});

void TookTurn() {
    page.lastYieldMs = emscripten_get_now();
    page.turnOwed = false;
    page.canvasRectRead = false;
}

// A turn that ends as soon as the page has handled what waits: a posted message, not a
// timer, which once nested waits at least 4 ms and which the browser holds back after
// the player's input while the page looks busy.
EM_ASYNC_JS(void, TakeTurnAtOnce, (), {
    await new Promise(function (resume) {
        var channel = Module['zirpTurns'];
        if (!channel) channel = Module['zirpTurns'] = new MessageChannel();
        channel.port1.onmessage = function () { resume(); };
        channel.port2.postMessage(0);
    });
});

void YieldToBrowser() {
    TakeTurnAtOnce();
    TookTurn();
}

void YieldIfBusy() {
    if (emscripten_get_now() - page.lastYieldMs >= (page.turnOwed ? kOwedTurnMs : kBusyYieldMs)) YieldToBrowser();
}

void PointerInFrame(int& x, int& y) {
    YieldIfBusy();
    if (!page.canvasRectRead) {
        CanvasRect(page.canvasRect);
        page.canvasRectRead = true;
    }
    const double* rect = page.canvasRect;
    if (page.frameWidth <= 0 || !FrameMapping::WindowPointToFrame(page.clientX, page.clientY, rect[0], rect[1], rect[2],
                                                                  rect[3], page.frameWidth, page.frameHeight, x, y)) {
        x = y = -1;
    }
}

void ListenOnce() {
    static bool listening = false;
    if (listening) return;
    listening = true;
    const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    emscripten_set_keydown_callback(document, nullptr, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(document, nullptr, EM_FALSE, OnKey);
    // Moves and releases outside the canvas count too, as on the desktop.
    emscripten_set_mousemove_callback(document, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(document, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouseDownOnCanvas);
    // A touch's later events go to where it started, so the canvas hears them all.
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnBlur);
}

// What leaving the page saves (OnLeave).
void (*pageHideSave)() = nullptr;

}  // namespace

namespace Platform {

// The page's tab shows the page's own icon.
// The page draws on the CPU only: a smaller page than one carrying a GL emulation,
// and cheaper for the browser (its WebGL costs more than a 2D canvas per frame).
void SetRenderer(Renderer) {}

Renderer GetRenderer() { return Renderer::Software; }

PixelFrame SoftwareFrame() {
    if (!SoftwareOpen()) return {};
    return {page.pixels.data(), page.frameWidth, page.frameHeight};
}

bool OpenWindow(int width, int height, bool windowed, const char*, const char*, bool& glContextReady) {
    glContextReady = false;
    if (page.windowOpen) return false;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    page.canvasRectRead = false;
    page.frameWidth = width;
    page.frameHeight = height;
    page.windowOpen = true;
    page.cursorCounter = 0;
    ListenOnce();
    if (!windowed) EnterFullScreen();
    page.pixels.assign(size_t(width) * size_t(height), 0);
    page.canvasNeedsFrame = true;
    glContextReady = true;
    return true;
}

// The page scales the frame to fit itself.
void SetWindowScale(int) {}

void ExpectWindow(int, int, bool) {}

// The page's full screen is the browser's own (F11 is left to it).
bool SetWindowed(bool) { return false; }

void CloseWindow() {
    page.pixels = {};
}

bool IsWindowOpen() { return page.windowOpen; }

void* WindowHandle() { return page.windowOpen ? &page : nullptr; }

// The browser paces its own compositing; there is nothing to ask for.
bool SetSwapInterval(int) { return false; }

// The canvas shows what was drawn once the page has its turn, which the pacing wait
// that follows gives. A frame whose predecessor never had one gives it now.
void Present(bool frameChanged, const FrameRegion* changed) {
    input.NextFrame();
    ++page.presents;
    if (SoftwareOpen() && (frameChanged || page.canvasNeedsFrame)) {
        FrameRegion region{0, 0, page.frameWidth, page.frameHeight};
        if (changed && !page.canvasNeedsFrame) region = *changed;
        page.canvasNeedsFrame = false;
        region.x1 = std::clamp(region.x1, 0, page.frameWidth);
        region.x2 = std::clamp(region.x2, 0, page.frameWidth);
        region.y1 = std::clamp(region.y1, 0, page.frameHeight);
        region.y2 = std::clamp(region.y2, 0, page.frameHeight);
        if (region.x1 < region.x2 && region.y1 < region.y2) {
            PutFrameRect(page.pixels.data(), page.frameWidth, region.x1, region.y1, region.x2, region.y2);
        }
    }
    if (page.turnOwed) {
        YieldToBrowser();
    } else {
        page.turnOwed = true;
    }
}

unsigned FrameReadBuffer() {
    if (page.frameFlushHook && SoftwareOpen()) page.frameFlushHook();
    return 0;  // no GL buffer: the frame lies in memory
}

bool FrameKeptAcrossPresents() { return SoftwareOpen(); }

void SetFrameFlushHook(void (*flush)()) { page.frameFlushHook = flush; }

// A page has no close request the game could answer: leaving it saves through OnPageHide.
PumpResult PumpOneEvent() {
    YieldIfBusy();
    return PumpResult::Nothing;
}

bool HasFocus() { return page.windowOpen && PageIsVisible(); }

bool WaitUntilActive() {
    if (page.windowOpen && !PageIsVisible()) WaitUntilVisible();
    TookTurn();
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
    YieldIfBusy();
    return input.Poll(kButtonInput);
}

bool IsKeyHeld(int usbUsage) {
    YieldIfBusy();
    if (usbUsage <= 0 || usbUsage >= kKeyCodes) return false;
    return input.Poll(usbUsage);
}

// The page's message is no window of its own: every release still reaches the canvas.
// Read without taking the unseen press, which MouseButtonDown hands on.
bool MouseButtonDownOnDevice() { return input.DeviceHeld(kButtonInput) || input.Held(kButtonInput); }

bool IsSeenKeyPressHeld(int usbUsage) {
    YieldIfBusy();
    return usbUsage > 0 && usbUsage < kKeyCodes && input.SeenPressHeld(usbUsage);
}

void ClearKeyboardState() { ForgetKeys(); }

int StepCursorCounter(bool show) {
    page.cursorCounter += show ? 1 : -1;
    ShowCanvasCursor(page.cursorCounter >= 0);
    return page.cursorCounter;
}

uint32_t Ticks() { return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now())); }
// The page's clock in microseconds; browsers coarsen it, but never below a millisecond.
uint64_t PerformanceCounter() { return static_cast<uint64_t>(emscripten_get_now() * 1000.0); }
uint64_t PerformanceFrequency() { return 1000000; }

void SleepMilliseconds(uint32_t milliseconds) {
    emscripten_sleep(milliseconds);
    TookTurn();
}

// One timer for the whole wait, so an idle frame wakes the page once; the timer is
// asked to end a little early, since a late one would cost the frame a millisecond.
void SleepUntilCounter(uint64_t counter) {
    const uint64_t now = PerformanceCounter();
    if (now >= counter) return;
    if (counter - now > kTimerLeadUs) {
        SleepMilliseconds(static_cast<uint32_t>((counter - now - kTimerLeadUs + 999) / 1000));
    }
    while (PerformanceCounter() < counter) {
    }
}

void SpinPause() { YieldIfBusy(); }

void ShowModalMessageBox(const char* caption, const char* text) {
    ShowPageMessage(caption ? caption : "", text ? text : "");
}

bool OpenWithDefaultHandler(const char* target) { return target && OpenInNewTab(target); }

// Copies every file the game wrote beside the program (settings, tables, window
// mode) into the browser's own storage and starts writing it out; the pack's files
// are never copied.
void KeepWrittenFiles() {
    EM_ASM({ zirpFiles.keep(); });
}

void OnLeave(void (*saveAll)()) {
    pageHideSave = saveAll;
    EM_ASM({
        window.addEventListener('pagehide', function () { Module['_ZirpPageHidden'](); });
    });
}

void ShowEnded() {
    EM_ASM({
        if (Module['showEnded']) Module['showEnded']();
    });
}

std::string ExecutableFolder() { return "/zirp"; }
// The page's files all live beside the program, kept in the browser's storage.
std::string UserDataFolder(const char*) { return std::string(); }

bool DecodeBmp(const char* path, std::vector<uint8_t>& pixels, int& width, int& height, const char*& failure) {
    pixels.clear();
    width = height = 0;
    std::vector<uint8_t> bytes;
    if (!WebPlatform::ReadWholeFile(path, bytes)) {
        failure = "file not found";
        return false;
    }
    if (bytes.empty()) {
        failure = "file is corrupt";
        return false;
    }
    failure = "File is corrupted";
    int channels = 0;
    stbi_uc* rgb = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 3);
    if (!rgb || width <= 0 || height <= 0) {
        stbi_image_free(rgb);
        width = height = 0;
        return false;
    }
    size_t rowBytes = size_t(width) * 3;
    pixels.resize(rowBytes * size_t(height));
    for (int row = 0; row < height; ++row) {  // bottom row first, blue before red
        const stbi_uc* source = rgb + size_t(height - 1 - row) * rowBytes;
        uint8_t* target = &pixels[size_t(row) * rowBytes];
        for (size_t i = 0; i < rowBytes; i += 3) {
            target[i] = source[i + 2];
            target[i + 1] = source[i + 1];
            target[i + 2] = source[i];
        }
    }
    stbi_image_free(rgb);
    failure = nullptr;
    return true;
}

}  // namespace Platform

namespace WebPlatform {

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) return false;
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return true;
}

}  // namespace WebPlatform

// How many frames have been presented, for whoever watches the page's pace.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t ZirpPresentCount() { return page.presents; }

// Called by the page's pagehide listener.
extern "C" EMSCRIPTEN_KEEPALIVE void ZirpPageHidden() {
    if (pageHideSave) pageHideSave();
    Platform::KeepWrittenFiles();
}
