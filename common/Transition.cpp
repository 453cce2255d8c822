// The spin between two screens.
#include "common/Transition.h"

#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "common/PlayAssets.h"
#include "common/MenuAssets.h"
#include "common/ScreenSize.h"
#include "common/SoundSet.h"

namespace {
constexpr float kTurnDeg = 360.0f;
// Summed in single precision, forty steps stay just below 1: the spin shows 41 frames.
constexpr float kStepPerFrame = 0.025f;
}  // namespace

// The target stays the caller's and may be null, in which case the old screen spins away alone.
void SpinTransition(KGraphic* target) {
    KGraphic* oldScreen = new KGraphic();
    // The grab has to come before the first frame of the loop, which draws over the screen being
    // copied.
    oldScreen->GrabScreen();
    PlaySound(SoundId::Exchange, SoundLevel::Double);
    float t = 0.0f;
    while (!KScreen::IsQuitRequested()) {
        KGraphic::SetView(0, 0, 0, 1.0f, true);
        const float fadingOut = 1.0f - t;
        // At t = 0.25 the old screen stands at 270 degrees with factors of 0.75, the new one at 90
        // degrees with 0.25.
        const float oldAngle = kTurnDeg * fadingOut;
        const float newAngle = kTurnDeg * t;
        oldScreen->BlitTransformed(0, 0, kScreenWidthPx, kScreenHeightPx, 0, 0, oldAngle, fadingOut, fadingOut);
        if (target) target->BlitTransformed(0, 0, kScreenWidthPx, kScreenHeightPx, 0, 0, newAngle, t, t);
        KScreen::Flip(true);
        t = t + kStepPerFrame;
        // Tested after the flip, so the frame for t = 0 is shown too.
        if (!(t < 1.0f)) break;
    }
    delete oldScreen;
}

void TransitionToGame() { SpinTransition(PlayAssets::atlas); }

void TransitionToMenu() { SpinTransition(menuPicture); }
