// The start-up dialog in a page: the page's own small form over the canvas
// (#startup) instead of the desktop's picture face. The form's controls carry
// data-control, the index of the request's control they stand for, and their own
// labels; the game waits on the form as on the desktop's modal window.
#include "kit/platform/Platform.h"

#include <emscripten.h>

namespace {

constexpr int kNothingPressed = -1, kEnterPressed = -2;

// Shows the form with one press queue; false when the page has none.
EM_JS(int, ShowStartupForm, (const char* caption), {
    var form = document.getElementById('startup');
    if (!form) return 0;
    var title = form.querySelector('.caption');
    if (title) title.textContent = UTF8ToString(caption);
    var presses = Module['zirpDialogPresses'] = [];
    var press = function (value) {
        presses.push(value);
        var wake = Module['zirpDialogWake'];
        Module['zirpDialogWake'] = null;
        if (wake) wake();
    };
    form.querySelectorAll('button[data-control]').forEach(function (button) {
        button.onclick = function (event) {
            event.preventDefault();
            press(Number(button.dataset.control));
        };
    });
    form.onsubmit = function (event) { event.preventDefault(); };
    form.onkeydown = function (event) {  // Enter accepts, whichever control has the focus
        if (event.key !== 'Enter') return;
        event.preventDefault();
        press(-2);
    };
    form.hidden = false;
    var first = form.querySelector('[data-control="0"]');
    if (first) first.focus();
    return 1;
});

EM_JS(int, TakeStartupPress, (), {
    var presses = Module['zirpDialogPresses'];
    return presses && presses.length ? presses.shift() : -1;
});

// Sleeps until the form has a press waiting: the player's answer is taken the moment
// it comes, and a page waiting on the form costs nothing.
EM_ASYNC_JS(void, WaitForStartupPress, (), {
    var presses = Module['zirpDialogPresses'];
    if (!presses || presses.length) return;
    await new Promise(function (wake) { Module['zirpDialogWake'] = wake; });
});

// The form's box for control `control`: sets it when checked is 0 or 1, and tells
// its state (-1 when the form has no box for it).
EM_JS(int, StartupFormBox, (int control, int checked), {
    var box = document.querySelector('#startup input[type=checkbox][data-control="' + control + '"]');
    if (!box) return -1;
    if (checked >= 0) box.checked = !!checked;
    return box.checked ? 1 : 0;
});

EM_JS(void, HideStartupForm, (), { document.getElementById('startup').hidden = true; });

void ReadBoxes(Platform::StartupDialogRequest& request) {
    for (size_t i = 0; i < request.controls.size(); ++i) {
        Platform::DialogControl& control = request.controls[i];
        if (control.kind != Platform::DialogControl::Kind::CheckBox) continue;
        int state = StartupFormBox(int(i), -1);
        if (state >= 0) control.checked = state != 0;
    }
}

}  // namespace

namespace Platform {

StartupDialogResult RunStartupDialog(StartupDialogRequest& request) {
    if (!ShowStartupForm(request.caption.c_str())) return StartupDialogResult::Failed;
    for (size_t i = 0; i < request.controls.size(); ++i)
        if (request.controls[i].kind == DialogControl::Kind::CheckBox)
            StartupFormBox(int(i), request.controls[i].checked ? 1 : 0);

    StartupDialogResult result = StartupDialogResult::Cancelled;
    for (;;) {
        int press = TakeStartupPress();
        if (press == kNothingPressed) {
            WaitForStartupPress();
            continue;
        }
        ReadBoxes(request);
        if (press == kEnterPressed) {
            result = StartupDialogResult::Accepted;
            break;
        }
        // The boxes toggle in the form itself; only buttons are pressed here.
        if (press < 0 || size_t(press) >= request.controls.size()) continue;
        DialogControl& control = request.controls[size_t(press)];
        if (control.kind == DialogControl::Kind::Button && PressDialogControl(control, result)) break;
    }
    HideStartupForm();
    return result;
}

}  // namespace Platform
