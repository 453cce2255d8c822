// The start-up dialog on SDL: a small window of its own with a software renderer,
// drawn from the dialog's face and control pictures, run before the display opens.
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include "kit/platform/Platform.h"
#include "kit/platform/sdl/SdlShared.h"

namespace Platform {

namespace {

constexpr int kNoControl = -1;
// A wait on the X connection looks at SDL's queue again after this long at most.
constexpr int kEventWaitSliceMs = 250;

struct Dialog {
    StartupDialogRequest& request;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* face = nullptr;
    SDL_Texture* parts = nullptr;
    int focus = 0;                  // index into request.controls, in focus order
    int mousePressed = kNoControl;  // control the left button went down on
    bool mouseInside = false;       // the pointer is still on that control
    bool spaceHeld = false;         // Space is down on the focused control
    int underPointer = kNoControl;  // the control the pointer is over

    explicit Dialog(StartupDialogRequest& r) : request(r) {
        if (request.controls.empty()) {
            focus = kNoControl;
        }
    }
    ~Dialog() {
        if (parts) {
            SDL_DestroyTexture(parts);
        }
        if (face) {
            SDL_DestroyTexture(face);
        }
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
    }

    int ControlCount() const { return static_cast<int>(request.controls.size()); }

    int ControlAt(int x, int y) const {
        for (int i = 0; i < ControlCount(); ++i) {
            const DialogControl& c = request.controls[i];
            if (x >= c.x1 && x < c.x2 && y >= c.y1 && y < c.y2) {
                return i;
            }
        }
        return kNoControl;
    }

    int StateOf(int control) const {
        const DialogControl& c = request.controls[control];
        const bool focused = control == focus;
        // Lit under the pointer as a native control is, unless a press elsewhere is on.
        const bool lit = control == underPointer && (mousePressed == kNoControl || mousePressed == control);
        if (c.kind == DialogControl::Kind::CheckBox) {
            return lit ? (c.checked ? 5 : 4) : (c.checked ? 2 : 0) + (focused ? 1 : 0);
        }
        const bool pressed = (control == mousePressed && mouseInside) || (focused && spaceHeld);
        return pressed ? 2 : lit ? 3 : focused ? 1 : 0;
    }

    void Draw() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, face, nullptr, nullptr);
        for (int i = 0; i < ControlCount(); ++i) {
            const DialogControl& c = request.controls[i];
            const SDL_Rect to = {c.x1, c.y1, c.x2 - c.x1, c.y2 - c.y1};
            if (parts) {
                const SDL_Rect from = {c.partX, c.partY + StateOf(i) * request.partStateStepY, to.w, to.h};
                SDL_RenderCopy(renderer, parts, &from, &to);
            } else if (i == focus) {
                // Without the control pictures, at least show where the focus is.
                SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
                SDL_RenderDrawRect(renderer, &to);
            }
        }
        SDL_RenderPresent(renderer);
    }

    void MoveFocus(int step) {
        if (focus == kNoControl) {
            return;
        }
        focus = (focus + step + ControlCount()) % ControlCount();
    }

    // Handles one event; true when the dialog is over.
    bool Handle(const SDL_Event& e, StartupDialogResult& result) {
        switch (e.type) {
            case SDL_QUIT: result = StartupDialogResult::Cancelled; return true;
            case SDL_WINDOWEVENT:
                // The window manager's close box cancels.
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    result = StartupDialogResult::Cancelled;
                    return true;
                }
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                    underPointer = kNoControl;
                }
                return false;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) {
                    return false;
                }
                mousePressed = ControlAt(e.button.x, e.button.y);
                underPointer = mousePressed;
                mouseInside = mousePressed != kNoControl;
                if (mousePressed != kNoControl) {
                    focus = mousePressed;
                }
                return false;
            case SDL_MOUSEMOTION:
                underPointer = ControlAt(e.motion.x, e.motion.y);
                if (mousePressed != kNoControl) {
                    mouseInside = ControlAt(e.motion.x, e.motion.y) == mousePressed;
                }
                return false;
            case SDL_MOUSEBUTTONUP: {
                if (e.button.button != SDL_BUTTON_LEFT) {
                    return false;
                }
                const int pressed = mousePressed;
                underPointer = ControlAt(e.button.x, e.button.y);
                mousePressed = kNoControl;
                mouseInside = false;
                if (pressed != kNoControl && ControlAt(e.button.x, e.button.y) == pressed) {
                    return PressDialogControl(request.controls[pressed], result);
                }
                return false;
            }
            case SDL_KEYDOWN:
                switch (e.key.keysym.sym) {
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER: result = StartupDialogResult::Accepted; return true;
                    case SDLK_TAB:
                        spaceHeld = false;
                        MoveFocus((e.key.keysym.mod & KMOD_SHIFT) ? -1 : 1);
                        return false;
                    case SDLK_SPACE:
                        if (!e.key.repeat && focus != kNoControl) {
                            spaceHeld = true;
                        }
                        return false;
                    default: return false;  // Escape among them: the dialog stays
                }
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_SPACE && spaceHeld) {
                    spaceHeld = false;
                    return PressDialogControl(request.controls[focus], result);
                }
                return false;
        }
        return false;
    }
};

// The X connection the dialog's events arrive on; -1 on other video drivers.
int X11ConnectionOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        return ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
    return -1;
}

// The next event. On X11 this does not block in SDL_WaitEvent: while it waits, SDL
// answers every event that comes in by posting a wake-up message to the dialog's
// window over a second connection. The key that closes the dialog destroys the window
// right after; when the server handles that message only then, its BadWindow error
// is read as SDL closes the second connection, and Xlib ends the program. So the
// dialog polls, and sleeps on the X connection between polls (a poll has read all
// that was on it).
bool NextEvent(int xConnection, SDL_Event& e) {
    if (xConnection < 0) {
        return SDL_WaitEvent(&e) != 0;
    }
    while (!SDL_PollEvent(&e)) {
        pollfd readable{xConnection, POLLIN, 0};
        poll(&readable, 1, kEventWaitSliceMs);
    }
    return true;
}

SDL_Texture* LoadTexture(SDL_Renderer* renderer, const std::string& path) {
    SDL_Surface* surface = SDL_LoadBMP(path.c_str());
    if (!surface) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

StartupDialogResult RunDialog(StartupDialogRequest& request) {
    Dialog dialog(request);
    dialog.window = SDL_CreateWindow(request.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     request.width, request.height, SDL_WINDOW_HIDDEN);
    if (!dialog.window) {
        return StartupDialogResult::Failed;
    }
    if (SDL_Surface* icon = SDL_LoadBMP(request.iconPath.c_str())) {
        SDL_SetWindowIcon(dialog.window, icon);
        SDL_FreeSurface(icon);
    }
    dialog.renderer = SDL_CreateRenderer(dialog.window, -1, SDL_RENDERER_SOFTWARE);
    if (!dialog.renderer) {
        return StartupDialogResult::Failed;
    }
    dialog.face = LoadTexture(dialog.renderer, request.facePath);
    if (!dialog.face) {
        return StartupDialogResult::Failed;
    }
    dialog.parts = LoadTexture(dialog.renderer, request.partsPath);

    SDL_ShowWindow(dialog.window);
    SDL_RaiseWindow(dialog.window);
    dialog.Draw();
    // The player takes longer to answer than the GL driver takes to load; the events
    // that come meanwhile wait in the queue.
    if (GetRenderer() == Renderer::Gl) {
        SdlShared::PreloadGl();
    }
    const int xConnection = X11ConnectionOf(dialog.window);
    StartupDialogResult result = StartupDialogResult::Cancelled;
    for (;;) {
        SDL_Event e;
        if (!NextEvent(xConnection, e)) {
            return StartupDialogResult::Failed;
        }
        bool over = dialog.Handle(e, result);
        while (!over && SDL_PollEvent(&e)) {
            over = dialog.Handle(e, result);
        }
        if (over) {
            break;
        }
        dialog.Draw();
    }
    return result;
}

}  // namespace

StartupDialogResult RunStartupDialog(StartupDialogRequest& request) {
    if (!SdlShared::StartVideo(SDL_INIT_VIDEO)) {
        return StartupDialogResult::Failed;
    }
    // The software renderer shows its pixels through the window's own surface. Left to
    // choose, SDL would first make a GL context to see whether GL is faster, loading
    // the GL driver before the player sees anything.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const StartupDialogResult result = RunDialog(request);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    // Nothing of the dialog may reach the game's own window. The video stays up (with
    // the GL library loaded) for that window.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return result;
}

}  // namespace Platform
