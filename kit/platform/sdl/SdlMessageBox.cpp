// The message box in a process of its own that the game controls. The game forks; the
// child leads a process group of its own, asks for SIGTERM on the game's death and runs
// this same program file again in its box mode, which shows SDL's box (drawn by a process
// SDL forks in turn) and ends its whole group on SIGTERM, SIGINT or SIGHUP. The game waits
// for it without losing a quit request: one ends the box's group and goes on to the
// game's own handler, so the game shuts down in its order and keeps what the player won.
//
// The child execs rather than showing the box itself: a fork holds only the thread that
// forked, while the locks of Mesa's, SDL's and the mixer's threads stay as they were,
// taken or not, so Xlib, SDL or malloc could hang in it for ever. After exec the box is
// a fresh program of one thread; until then the child makes async-signal-safe calls only.
#include "kit/platform/sdl/SdlMessageBox.h"

#include <SDL_syswm.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// The box mode's command line: program, kBoxModeArgument, caption, text, parent window.
constexpr const char* kBoxProgramName = "zirp-message-box";
constexpr const char* kBoxModeArgument = "--message-box";
constexpr int kBoxArgumentCount = 5;
// How the box mode ends: closed by the player, no box could be shown, or (from the
// child) the program file could not be run again.
constexpr int kBoxClosed = 0, kBoxNotShown = 3, kBoxNotStarted = 127;
constexpr int kQuitSignals[] = {SIGTERM, SIGINT};
constexpr int kQuitSignalCount = sizeof kQuitSignals / sizeof kQuitSignals[0];
// Without a process descriptor (an old kernel) the wait looks at the box this often.
constexpr int kFallbackPollMs = 100;

// --- The box mode --------------------------------------------------------------------------

bool leadsBoxGroup = false;  // the game made this box the leader of a group of its own

// Also what the game's death sends: SDL's process that draws the box goes too.
void EndBoxGroup(int) {
    if (leadsBoxGroup) kill(0, SIGKILL);
    _exit(kBoxNotShown);
}

int RunBox(const char* caption, const char* text, const char* parentWindow) {
    leadsBoxGroup = getpgrp() == getpid();
    struct sigaction end = {};
    end.sa_handler = EndBoxGroup;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &end, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Over the game's window, as a dialog of it, when it is an X11 one.
    SDL_Window* parent = nullptr;
    const uintptr_t window = std::strtoull(parentWindow, nullptr, 10);
    if (window != 0 && SDL_Init(SDL_INIT_VIDEO) == 0) {
        parent = SDL_CreateWindowFrom(reinterpret_cast<const void*>(window));
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, parent) == 0) return kBoxClosed;
    if (parent && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) == 0) {
        return kBoxClosed;
    }
    return kBoxNotShown;
}

// Runs as the program starts, before any of the game, and leaves without running the
// game's exit handlers; the foreign window is never destroyed, so the game's stays up.
[[gnu::constructor, gnu::used]] void RunAsMessageBoxWhenAsked(int argc, char** argv, char**) {
    if (argc == kBoxArgumentCount && std::strcmp(argv[1], kBoxModeArgument) == 0) {
        _exit(RunBox(argv[2], argv[3], argv[4]));
    }
}

// --- The game's side ---------------------------------------------------------------------

std::mutex boxMutex;         // one box at a time: the quit handlers are the process's
int quitPipe[2] = {-1, -1};  // a byte for each quit signal: wakes the wait
volatile sig_atomic_t quitSignalsSeen[kQuitSignalCount] = {};
bool quitEndedABox = false;  // the game is on its way out: no box would be seen

void NoteQuitSignal(int signal) {
    const int savedErrno = errno;
    for (int i = 0; i < kQuitSignalCount; ++i) {
        if (kQuitSignals[i] == signal) quitSignalsSeen[i] = 1;
    }
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(quitPipe[1], &byte, 1);  // full or missing: the flag is set
    errno = savedErrno;
}

bool AnyQuitSeen() {
    for (int i = 0; i < kQuitSignalCount; ++i) {
        if (quitSignalsSeen[i]) return true;
    }
    return false;
}

// While the box is up, a quit signal is noted; afterwards each goes on to the handler
// the game had (SDL's queues a quit event), or ends the game if it had none.
class QuitWatch {
public:
    QuitWatch() {
        if (quitPipe[0] < 0 && pipe2(quitPipe, O_CLOEXEC | O_NONBLOCK) != 0) quitPipe[0] = quitPipe[1] = -1;
        struct sigaction note = {};
        note.sa_handler = NoteQuitSignal;
        note.sa_flags = SA_RESTART;  // the game's other threads go on undisturbed
        sigfillset(&note.sa_mask);
        for (int i = 0; i < kQuitSignalCount; ++i) {
            quitSignalsSeen[i] = 0;
            sigaction(kQuitSignals[i], nullptr, &previous_[i]);
            // An ignored signal (nohup) stays ignored.
            watched_[i] = previous_[i].sa_handler != SIG_IGN && sigaction(kQuitSignals[i], &note, nullptr) == 0;
        }
    }
    ~QuitWatch() {
        for (int i = 0; i < kQuitSignalCount; ++i) {
            if (watched_[i]) sigaction(kQuitSignals[i], &previous_[i], nullptr);
        }
        for (int i = 0; i < kQuitSignalCount; ++i) {
            if (quitSignalsSeen[i]) raise(kQuitSignals[i]);
        }
    }
    QuitWatch(const QuitWatch&) = delete;
    QuitWatch& operator=(const QuitWatch&) = delete;

    // Waits until one is noted or the process descriptor (may be -1) turns readable.
    void WaitForQuitOrEnd(int processFd) const {
        pollfd watched[] = {{quitPipe[0], POLLIN, 0}, {processFd, POLLIN, 0}};
        const bool wakesOnBoth = quitPipe[0] >= 0 && processFd >= 0;
        poll(watched, 2, wakesOnBoth ? -1 : kFallbackPollMs);
        char bytes[16];
        while (quitPipe[0] >= 0 && read(quitPipe[0], bytes, sizeof bytes) > 0) {
        }
    }

private:
    struct sigaction previous_[kQuitSignalCount] = {};
    bool watched_[kQuitSignalCount] = {};
};

// Where a box can be seen: over the game's window, as X11 knows it (x11Window), or on
// the desktop (0) without a window or with a Wayland one. Not over a window that
// shows nowhere (SDL's offscreen and dummy drivers).
bool FindWhereToShow(SDL_Window* parent, uintptr_t& x11Window) {
    x11Window = 0;
    if (!parent) return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(parent, &info)) return false;
    if (info.subsystem == SDL_SYSWM_X11) x11Window = static_cast<uintptr_t>(info.info.x11.window);
    return info.subsystem == SDL_SYSWM_X11 || info.subsystem == SDL_SYSWM_WAYLAND;
}

// The child: from fork to exec only async-signal-safe calls. Returns -1 if no fork.
pid_t StartBox(char* const argv[]) {
    const pid_t game = getpid();
    const pid_t child = fork();
    if (child != 0) return child;
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    for (const int signal : kQuitSignals) sigaction(signal, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != game) _exit(kBoxNotShown);  // the game died before it could be watched
    close_range(STDERR_FILENO + 1, ~0U, 0);      // the box holds none of the game's files
    execv("/proc/self/exe", argv);
    _exit(kBoxNotStarted);
}

// Process descriptor that turns readable when the process ends; -1 where there is none.
int OpenProcessFd(pid_t process) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, process, 0));
#else
    return -1;
#endif
}

// The box's exit status, or -1 when a quit request ended it (or its end was lost).
int WaitForBox(pid_t box, const QuitWatch& watch) {
    const int processFd = OpenProcessFd(box);
    int status = 0;
    int result = -1;
    for (;;) {
        const pid_t done = waitpid(box, &status, WNOHANG);
        if (done == box) {
            result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (done < 0 && errno != EINTR) break;
        if (AnyQuitSeen()) {
            kill(-box, SIGKILL);  // its group: the box and SDL's process that draws it
            kill(box, SIGKILL);   // should it not have made its group yet
            while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        watch.WaitForQuitOrEnd(processFd);
    }
    if (processFd >= 0) close(processFd);
    return result;
}

}  // namespace

namespace SdlMessageBox {

bool Show(const char* caption, const char* text, SDL_Window* parent) {
    const std::lock_guard<std::mutex> lock(boxMutex);
    uintptr_t x11Window = 0;
    if (quitEndedABox || !FindWhereToShow(parent, x11Window)) return false;
    // Every byte as the game gave it, each as one argument: no shell, no format.
    std::string program = kBoxProgramName, mode = kBoxModeArgument, captionArgument = caption, textArgument = text,
                window = std::to_string(x11Window);
    char* const argv[] = {program.data(),      mode.data(),   captionArgument.data(),
                          textArgument.data(), window.data(), nullptr};
    int result = kBoxNotStarted;
    {
        const QuitWatch watch;
        const pid_t box = StartBox(argv);
        if (box > 0) {
            setpgid(box, box);  // made here too, so it exists before the first kill
            result = WaitForBox(box, watch);
            if (AnyQuitSeen()) quitEndedABox = true;
        }
    }                                // a quit noted goes on to the game's handler here
    if (result == kBoxNotStarted) {  // no fork, or the program file could not run again
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, parent) == 0;
    }
    return result == kBoxClosed;
}

}  // namespace SdlMessageBox
