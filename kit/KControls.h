// Mouse and keyboard, polled at the moment of asking; keys by the kit's own codes.
#pragma once

#include <bitset>
#include <cstdint>

// The kit's key codes, 0..92.
namespace KKey {
enum : uint8_t {
    Left = 0,
    Up = 1,
    Down = 2,
    Right = 3,
    Space = 4,
    LeftShift = 5,
    RightShift = 6,
    Return = 7,
    RightControl = 8,
    LeftControl = 9,
    F1 = 10,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,  // 10..21
    Backspace = 22,
    Tab = 23,
    Escape = 24,
    A = 25,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,             // 25..50
    Digit0 = 51,   // 51..60
    Keypad0 = 61,  // 61..70
    KeypadMultiply = 71,
    KeypadAdd = 72,
    KeypadSubtract = 73,
    KeypadDecimal = 74,
    KeypadDivide = 75,
    Clear = 76,
    Alt = 77,
    LeftWindows = 78,
    RightWindows = 79,
    NumLock = 80,
    ScrollLock = 81,
    Semicolon = 82,
    Equals = 83,
    Comma = 84,
    Minus = 85,
    Period = 86,
    Slash = 87,
    BackQuote = 88,
    LeftBracket = 89,
    Backslash = 90,
    RightBracket = 91,
    Quote = 92,
};
constexpr int kCount = 93;
}  // namespace KKey

// One frame's input as the game reads it: the mouse in frame coordinates, the left
// button and the keys by kit code.
struct KInputFrame {
    int mouseX = 0;
    int mouseY = 0;
    bool mouseButton = false;
    std::bitset<KKey::kCount> keys;
    bool operator==(const KInputFrame&) const = default;
};

class KControls {
public:
    static void Attach();    // forgets held keys; called when the window opens
    static int GetMouseX();  // frame coordinates, unclamped
    static int GetMouseY();
    static bool IsMouseButtonDown();              // left button held now (after a box, also on the device)
    static bool IsKeyDown(uint8_t keyCode);       // codes above 92 are never held
    static void WaitKeyRelease(uint8_t keyCode);  // returns when released or quit is requested
    static void ShowMouseCursor();                // one call always shows the system cursor
    static void HideMouseCursor();                // one call always hides it
    static int PlatformKeyOf(uint8_t keyCode);    // the key table's platform code, -1 above 92
    // Pumps messages until the left button is up or quit is requested.
    static void WaitMouseButtonRelease();

    // The devices now, as the calls above answer them (only the keys listed).
    static KInputFrame ReadDevices(const uint8_t* keyCodes, int keyCount);
    // While a frame is held the calls above answer from it, not from the devices, so
    // a frame reads the same however often it asks. A wait for a release lets go of
    // that key (or the button) in the held frame; with devicesBehind it first waits
    // for the device as it would unheld (a game being recorded), otherwise it
    // returns at once (a replay, where the next frame brings the release).
    static void HoldFrame(const KInputFrame& frame, bool devicesBehind);
    static void ReleaseFrame();
};
