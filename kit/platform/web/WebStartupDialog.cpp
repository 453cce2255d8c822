// The start-up dialog in a page: the page's own small form over the canvas
// (#startup, with Ok, Quit, Help and the full-screen box) instead of the desktop's
// picture face. The game waits on it as on the desktop's modal window.
#include "kit/platform/Platform.h"

#include <emscripten.h>

namespace {

constexpr unsigned kAnswerPollMs = 30;
constexpr int kNoAnswer = -2, kHelpAnswer = 2;

// Shows the form; false when the page has none.
EM_JS(int, ShowStartupForm, (const char* caption, int boxChecked), {
    var form = document.getElementById('startup');
    if (!form) return 0;
    var title = form.querySelector('.caption');
    if (title) title.textContent = UTF8ToString(caption);
    form.elements['fullscreen'].checked = !!boxChecked;
    Module['zirpDialogAnswer'] = -2;
    var answer = function (value) {
        return function (event) {
            event.preventDefault();
            Module['zirpDialogAnswer'] = value;
        };
    };
    form.elements['help'].onclick = answer(2);
    form.elements['quit'].onclick = answer(0);
    form.onsubmit = answer(1);  // the Ok button, or Enter anywhere in the form
    form.hidden = false;
    form.elements['ok'].focus();
    return 1;
});

EM_JS(int, TakeStartupAnswer, (), {
    var answer = Module['zirpDialogAnswer'];
    Module['zirpDialogAnswer'] = -2;
    return answer;
});

EM_JS(int, StartupBoxChecked, (), { return document.getElementById('startup').elements['fullscreen'].checked ? 1 : 0; });

EM_JS(void, HideStartupForm, (), { document.getElementById('startup').hidden = true; });

}  // namespace

namespace Platform {

StartupDialogResult RunStartupDialog(StartupDialogRequest& request) {
    if (!ShowStartupForm(request.caption.c_str(), request.boxChecked ? 1 : 0)) return StartupDialogResult::Failed;
    for (;;) {
        int answer = TakeStartupAnswer();
        if (answer == kNoAnswer) {
            emscripten_sleep(kAnswerPollMs);
            continue;
        }
        if (answer == kHelpAnswer) {
            if (request.onHelp) request.onHelp();
            continue;
        }
        if (answer == int(StartupDialogResult::Ok)) request.boxChecked = StartupBoxChecked() != 0;
        HideStartupForm();
        return answer == int(StartupDialogResult::Ok) ? StartupDialogResult::Ok : StartupDialogResult::Quit;
    }
}

}  // namespace Platform
