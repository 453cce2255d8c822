// The one display of the process: window and GL context, the per-frame present
// with its 14 ms pacing, the wait while the window is in the background, and the
// quit flag that every loop of the game polls.
#include "kit/KScreen.h"

#if ZIRP_KIT_GL
#include <GL/gl.h>
#endif

#include <algorithm>
#include <cstdint>

#include "kit/KControls.h"
#include "kit/KFrameRecorder.h"
#include "kit/KGraphic.h"
#include "kit/KSystem.h"
#include "kit/platform/Platform.h"

namespace {
// Precise-clock time of the last present; only unsigned differences are taken.
uint32_t lastPresentMs = 0;
bool presentedOnce = false;
bool paced = true;
bool shownWindowed = true;  // the window's mode now, as opened or switched since
bool windowModeKeysHeld = false;
void (*windowModeHook)(bool) = nullptr;
constexpr uint64_t kMicrosecondsPerMs = 1000;

// One switch a press; Return is asked only with Alt down, so a plain Enter stays the
// name entry's to see.
void FollowWindowModeKeys() {
    const bool asked = KControls::IsKeyDown(KKey::F11) ||
                       (KControls::IsKeyDown(KKey::Alt) && KControls::IsKeyDown(KKey::Return));
    if (asked && !windowModeKeysHeld && Platform::IsWindowOpen() && Platform::SetWindowed(!shownWindowed)) {
        shownWindowed = !shownWindowed;
        if (windowModeHook) windowModeHook(shownWindowed);
    }
    windowModeKeysHeld = asked;
}

// Waits until the precise millisecond clock is kFrameIntervalMs past sinceMs. The
// clock and the time left to its next tick come from one counter reading, so the
// sleep never overshoots a tick it did not see.
void WaitFrameInterval(uint32_t sinceMs) {
    const uint64_t frequency = Platform::PerformanceFrequency();
    if (frequency == 0) {
        return;  // no precise clock: nothing to wait on
    }
    for (;;) {
        const uint64_t counter = Platform::PerformanceCounter();
        const uint64_t microseconds =
            static_cast<uint64_t>(static_cast<unsigned __int128>(counter) * 1000000u / frequency);
        // The same value KSystem::GetPreciseMilliseconds gives for this reading.
        const uint32_t nowMs = static_cast<uint32_t>(microseconds / kMicrosecondsPerMs);
        const uint32_t elapsedMs = nowMs - sinceMs;
        if (elapsedMs >= KScreen::kFrameIntervalMs) {
            return;
        }
        const uint64_t remainingUs =
            (KScreen::kFrameIntervalMs - elapsedMs) * kMicrosecondsPerMs - microseconds % kMicrosecondsPerMs;
        // Rounded up, so the deadline's counter reading is never short of it.
        const uint64_t remainingTicks =
            static_cast<uint64_t>((static_cast<unsigned __int128>(remainingUs) * frequency + 999999u) / 1000000u);
        Platform::SleepUntilCounter(counter + remainingTicks);
    }
}
}  // namespace

KScreen::KScreen() {
    Platform::ClearQuitRequest();
    lastPresentMs = 0;
    presentedOnce = false;
    KSystem::InitPreciseTimer();
}

KScreen::~KScreen() {
    KFrameRecorder::Forget();
    Platform::CloseWindow();
    Platform::RequestQuit();
}

void KScreen::SetWindowScale(int scale) { Platform::SetWindowScale(scale); }

void KScreen::SetRenderer(Renderer renderer) {
    Platform::SetRenderer(renderer == Renderer::Software ? Platform::Renderer::Software : Platform::Renderer::Gl);
}

void KScreen::ExpectGameWindow(int width, int height, bool windowed) {
    Platform::ExpectWindow(width, height, windowed);
}

bool KScreen::CreateGameWindow(int width, int height, int /*bitsPerPixel*/, bool windowed, const char* title,
                               const char* iconPath) {
    bool glReady = false;
    if (!Platform::OpenWindow(width, height, windowed, title, iconPath, glReady)) {
        return false;
    }
    shownWindowed = windowed;
    KControls::Attach();
    if (!glReady) {
        KSystem::ErrorBox("Could not create openGL Context", "OpenGl error");
    }
    KFrameRecorder::Forget();
    KGraphic::SetScreenSize(width, height);
    KControls::Attach();
    KSystem::FindProgramFolder();
    if (const Platform::PixelFrame frame = Platform::SoftwareFrame(); frame.pixels) {
        std::fill_n(frame.pixels, static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height), 0u);
    } else {
#if ZIRP_KIT_GL
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
#endif
    }
    Flip(true);
    return glReady;
}

void KScreen::Flip(bool waitWhileInactive) {
    uint32_t now = KSystem::GetPreciseMilliseconds();
    // Refused vsync is not worth a word: frames are still paced below.
    Platform::SetSwapInterval(paced ? 1 : 0);
    // A frame that repeats the last one is neither drawn nor shown again.
    Platform::FrameRegion changed;
    const bool frameChanged = KFrameRecorder::Finish(changed);
    Platform::Present(frameChanged, &changed);
    ProcessMessages();
    FollowWindowModeKeys();

    // A clock that jumped back gives a huge unsigned difference: one frame
    // without a wait, never a stall.
    if (paced && presentedOnce && now - lastPresentMs <= kFrameIntervalMs) {
        WaitFrameInterval(lastPresentMs);
    }
    lastPresentMs = KSystem::GetPreciseMilliseconds();
    presentedOnce = true;

    if (waitWhileInactive && !Platform::IsQuitRequested() && !Platform::HasFocus()) {
        // The game holds still while another window is in front; a close from the
        // task bar or a lost window must still end it.
        if (Platform::WaitUntilActive() || !Platform::IsWindowOpen()) {
            Platform::RequestQuit();
        }
    }
}

void KScreen::SetPaced(bool isPaced) { paced = isPaced; }

bool KScreen::IsQuitRequested() { return Platform::IsQuitRequested(); }

void KScreen::RequestQuit() { Platform::RequestQuit(); }

void KScreen::ProcessMessages() {
    if (Platform::PumpOneEvent() == Platform::PumpResult::Quit) {
        Platform::RequestQuit();
    }
}

void* KScreen::GetWindowHandle() { return Platform::WindowHandle(); }

void KScreen::SetWindowModeHook(void (*changed)(bool)) { windowModeHook = changed; }
