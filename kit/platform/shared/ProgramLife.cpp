// What every platform does alike around its own calls: the quit flag and the held
// button after a message box.
#include "kit/platform/Platform.h"

namespace Platform {

namespace {
bool quitRequested = false;
// Set from a box's end until the window lets go of the button.
bool heldButtonDoubted = false;
}  // namespace

void RequestQuit() { quitRequested = true; }

bool IsQuitRequested() { return quitRequested; }

void ClearQuitRequest() { quitRequested = false; }

void ShowMessageBox(const char* caption, const char* text) {
    ShowModalMessageBox(caption, text);
    heldButtonDoubted = true;
}

bool MouseButtonHeld() {
    if (!heldButtonDoubted) {
        return MouseButtonDown();
    }
    const bool onDevice = MouseButtonDownOnDevice();
    const bool seen = MouseButtonDown();
    if (!seen) {
        heldButtonDoubted = false;
    }
    return seen && onDevice;
}

}  // namespace Platform
