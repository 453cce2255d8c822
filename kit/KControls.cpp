// Mouse and keyboard polled from the platform; the kit's key codes map to key
// positions of a US keyboard (USB HID usage codes).
#include "kit/KControls.h"

#include "kit/platform/Platform.h"

namespace {

// Indexed by kit key code.
constexpr int kKeyTable[KKey::kCount] = {
    80,  82,  81, 79,                                      // Left, Up, Down, Right
    44,                                                    // Space
    225, 229,                                              // left Shift, right Shift
    40,                                                    // Return
    228, 224,                                              // right Control, left Control
    58,  59,  60, 61, 62, 63, 64, 65, 66, 67, 68, 69,      // F1..F12
    42,  43,  41,                                          // Backspace, Tab, Escape
    4,   5,   6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,  // A..M
    17,  18,  19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,  // N..Z
    39,  30,  31, 32, 33, 34, 35, 36, 37, 38,              // digits 0..9
    98,  89,  90, 91, 92, 93, 94, 95, 96, 97,              // keypad 0..9
    85,  87,  86, 99, 84,                                  // keypad multiply, add, subtract, decimal point, divide
    156,                                                   // Clear
    226,                                                   // Alt
    227, 231,                                              // left and right Windows (GUI) keys
    83,  71,                                               // Num Lock, Scroll Lock
    51,  46,  54, 45, 55, 56, 53, 47, 49, 48, 52,          // ; = , - . / ` [ \ ] '
};
// A missing row would shift every later key and leave Quote as 0.
static_assert(kKeyTable[KKey::Quote] == 52 && kKeyTable[KKey::A] == 4 && kKeyTable[KKey::Keypad0] == 98);

// Alt is one key to the game, whichever side of the space bar the player presses.
constexpr int kRightAlt = 230;

bool frameHeld = false;
bool devicesBehindHeldFrame = false;
KInputFrame heldFrame;

bool DeviceKeyDown(uint8_t keyCode) {
    if (keyCode >= KKey::kCount) {
        return false;
    }
    return Platform::IsKeyHeld(kKeyTable[keyCode]) || (keyCode == KKey::Alt && Platform::IsKeyHeld(kRightAlt));
}

}  // namespace

void KControls::Attach() { Platform::ClearKeyboardState(); }

int KControls::GetMouseX() { return frameHeld ? heldFrame.mouseX : Platform::MouseX(); }

int KControls::GetMouseY() { return frameHeld ? heldFrame.mouseY : Platform::MouseY(); }

bool KControls::IsMouseButtonDown() { return frameHeld ? heldFrame.mouseButton : Platform::MouseButtonHeld(); }

bool KControls::IsKeyDown(uint8_t keyCode) {
    if (frameHeld) {
        return keyCode < KKey::kCount && heldFrame.keys.test(keyCode);
    }
    return DeviceKeyDown(keyCode);
}

// Once the wait has seen the key held, a new press that comes while it waits is left
// for the game's next poll, not waited away.
static bool SeenPressHeld(uint8_t keyCode) {
    return Platform::IsSeenKeyPressHeld(kKeyTable[keyCode]) ||
           (keyCode == KKey::Alt && Platform::IsSeenKeyPressHeld(kRightAlt));
}

void KControls::WaitKeyRelease(uint8_t keyCode) {
    if (frameHeld) {
        if (keyCode >= KKey::kCount || !heldFrame.keys.test(keyCode)) {
            return;
        }
        heldFrame.keys.reset(keyCode);
        if (!devicesBehindHeldFrame) {
            return;
        }
    }
    // Asks the device itself, as a frame being recorded still has the devices behind it.
    if (!DeviceKeyDown(keyCode)) {
        return;
    }
    // A close request must not leave the game stuck behind a held key.
    while (!Platform::IsQuitRequested() && SeenPressHeld(keyCode)) {
        Platform::SpinPause();
    }
}

void KControls::WaitMouseButtonRelease() {
    if (frameHeld) {
        if (!heldFrame.mouseButton) {
            return;
        }
        heldFrame.mouseButton = false;
        if (!devicesBehindHeldFrame) {
            return;
        }
    }
    while (Platform::MouseButtonHeld() && !Platform::IsQuitRequested()) {
        if (Platform::PumpOneEvent() == Platform::PumpResult::Quit) {
            Platform::RequestQuit();
        }
    }
}

KInputFrame KControls::ReadDevices(const uint8_t* keyCodes, int keyCount) {
    KInputFrame frame;
    frame.mouseX = Platform::MouseX();
    frame.mouseY = Platform::MouseY();
    frame.mouseButton = Platform::MouseButtonHeld();
    for (int i = 0; i < keyCount; ++i) {
        if (keyCodes[i] < KKey::kCount && DeviceKeyDown(keyCodes[i])) {
            frame.keys.set(keyCodes[i]);
        }
    }
    return frame;
}

void KControls::HoldFrame(const KInputFrame& frame, bool devicesBehind) {
    heldFrame = frame;
    devicesBehindHeldFrame = devicesBehind;
    frameHeld = true;
}

void KControls::ReleaseFrame() { frameHeld = false; }

void KControls::ShowMouseCursor() {
    while (Platform::StepCursorCounter(true) < 0) {
    }
}

void KControls::HideMouseCursor() {
    while (Platform::StepCursorCounter(false) >= 0) {
    }
}

int KControls::PlatformKeyOf(uint8_t keyCode) { return keyCode < KKey::kCount ? kKeyTable[keyCode] : -1; }
