// The game's platform in a browser page: the canvas and its WebGL context, input
// from the page's events, clocks, links in new tabs and BMP decoding. The game's
// loops block; the pacing wait after each present and every busy wait hand the
// browser a turn (the game's stack set aside under ASYNCIFY), so the page stays alive
// around them. Each turn is a trip through the whole page: an idle frame takes one.
#include "kit/platform/Platform.h"
#include "kit/platform/web/WebPlatform.h"

#include <GL/gl.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <cstring>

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
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    bool windowOpen = false;
    int frameWidth = 0, frameHeight = 0;
    double clientX = -1e9, clientY = -1e9;  // the pointer in the page's CSS pixels
    bool buttonDown = false;
    bool keys[kKeyCodes] = {};
    // A press and its release can reach the page in one turn of a slow frame: such a key
    // (or the button) still reads as down once, at the next poll.
    bool buttonPressUnseen = false;
    bool keyPressUnseen[kKeyCodes] = {};
    int cursorCounter = 0;
    double lastYieldMs = 0;
    bool turnOwed = false;  // a frame was presented since the page's last turn
    // The canvas's rectangle as read since the last turn: the page lays itself out
    // only in its turns, and asking it costs a look at the whole layout.
    double canvasRect[4] = {};
    bool canvasRectRead = false;
    uint32_t presents = 0;
    void (*frameFlushHook)() = nullptr;
};
Page page;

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
    page.keys[usage] = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) page.keyPressUnseen[usage] = true;
    return BrowserKeepsKey(usage) ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    page.clientX = event->clientX;
    page.clientY = event->clientY;
    if (event->button == 0) {
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) page.buttonDown = page.buttonPressUnseen = true;
        if (type == EMSCRIPTEN_EVENT_MOUSEUP) page.buttonDown = false;
    }
    return EM_FALSE;
}

EM_BOOL OnMouseDownOnCanvas(int type, const EmscriptenMouseEvent* event, void* data) {
    OnMouse(type, event, data);
    return EM_TRUE;  // no text selection or drag starts from the board
}

// Keys and the button held while the page lost the focus are never seen released.
void ForgetKeys() {
    std::memset(page.keys, 0, sizeof page.keys);
    std::memset(page.keyPressUnseen, 0, sizeof page.keyPressUnseen);
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
    ForgetKeys();
    page.buttonDown = page.buttonPressUnseen = false;
    return EM_FALSE;
}

// The state a poll reads: down while held, and once more for a press released unseen.
bool TakeHeld(bool held, bool& pressUnseen) {
    bool down = held || pressUnseen;
    pressUnseen = false;
    return down;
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

// The GL emulation sets itself up when a context is made the old way (through
// Browser); a context from html5.h has to tell it.
EM_JS(void, StartGlEmulation, (), {
    Module['ctx'] = GLctx;
    Module['useWebGL'] = true;
    Browser.moduleContextCreatedCallbacks.forEach(function (callback) { callback(); });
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

int FloorDiv(double a, double b) { return static_cast<int>(std::floor(a / b)); }

void PointerInFrame(int& x, int& y) {
    YieldIfBusy();
    if (!page.canvasRectRead) {
        CanvasRect(page.canvasRect);
        page.canvasRectRead = true;
    }
    const double* rect = page.canvasRect;
    if (rect[2] <= 0 || rect[3] <= 0 || page.frameWidth <= 0) {
        x = y = -1;
        return;
    }
    x = FloorDiv((page.clientX - rect[0]) * page.frameWidth, rect[2]);
    y = FloorDiv((page.clientY - rect[1]) * page.frameHeight, rect[3]);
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
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnBlur);
}

}  // namespace

namespace Platform {

// The page's tab shows the page's own icon.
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

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;  // destination alpha reads as one, as in the desktop's RGB frame
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;  // the frame survives the browser's compositing
    attributes.majorVersion = 1;
    page.context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (page.context <= 0) {
        page.context = 0;
        return true;
    }
    emscripten_webgl_make_context_current(page.context);
    StartGlEmulation();
    glViewport(0, 0, width, height);
    glContextReady = true;
    return true;
}

// The page scales the frame to fit itself.
void SetWindowScale(int) {}

void ExpectWindow(int, int, bool) {}

void CloseWindow() {
    if (page.context) {
        emscripten_webgl_make_context_current(0);
        emscripten_webgl_destroy_context(page.context);
        page.context = 0;
    }
}

bool IsWindowOpen() { return page.windowOpen; }

void* WindowHandle() { return page.windowOpen ? &page : nullptr; }

// The browser paces its own compositing; there is nothing to ask for.
bool SetSwapInterval(int) { return false; }

// The canvas shows what was drawn once the page has its turn, which the pacing wait
// that follows gives. A frame whose predecessor never had one gives it now.
void Present(bool, const FrameRegion*) {
    ++page.presents;
    if (page.turnOwed) {
        YieldToBrowser();
    } else {
        page.turnOwed = true;
    }
}

unsigned FrameReadBuffer() {
    if (page.frameFlushHook && page.context) page.frameFlushHook();
    return GL_BACK;
}

bool FrameKeptAcrossPresents() { return page.context != 0; }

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
    return TakeHeld(page.buttonDown, page.buttonPressUnseen);
}

bool IsKeyHeld(int usbUsage) {
    YieldIfBusy();
    if (usbUsage <= 0 || usbUsage >= kKeyCodes) return false;
    return TakeHeld(page.keys[usbUsage], page.keyPressUnseen[usbUsage]);
}

// The page's message is no window of its own: every release still reaches the canvas.
// Read without taking the unseen press, which MouseButtonDown hands on.
bool MouseButtonDownOnDevice() { return page.buttonDown || page.buttonPressUnseen; }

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

void ShowMessageBox(const char* caption, const char* text) {
    ShowPageMessage(caption ? caption : "", text ? text : "");
}

bool OpenWithDefaultHandler(const char* target) { return target && OpenInNewTab(target); }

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

void KeepWrittenFiles() {
    EM_ASM({ zirpFiles.keep(); });
}

void ShowEndedCard() {
    EM_ASM({
        if (Module['showEnded']) Module['showEnded']();
    });
}

namespace {
void (*pageHideSave)() = nullptr;
}  // namespace

void OnPageHide(void (*saveAll)()) {
    pageHideSave = saveAll;
    EM_ASM({
        window.addEventListener('pagehide', function () { Module['_ZirpPageHidden'](); });
    });
}

}  // namespace WebPlatform

// How many frames have been presented, for whoever watches the page's pace.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t ZirpPresentCount() { return page.presents; }

// Called by the page's pagehide listener.
extern "C" EMSCRIPTEN_KEEPALIVE void ZirpPageHidden() {
    if (WebPlatform::pageHideSave) WebPlatform::pageHideSave();
    WebPlatform::KeepWrittenFiles();
}
