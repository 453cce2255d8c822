// The re-deal banner: turns, grows and fades in over the board, then fades away.
#include "common/Banner.h"

#include "kit/KGraphic.h"
#include "common/PlayAssets.h"
#include "common/PlayLayout.h"

namespace {
constexpr float kHiddenAngleDeg = -51.0f;
constexpr float kStartAngleDeg = 275.0f;
constexpr float kFadeOutFromAngleDeg = 405.0f;
constexpr float kTurnDegPerFrame = 1.0f;
constexpr float kAlphaRisePerFrame = 0.002f;
constexpr float kAlphaFallPerFrame = 0.006f;
constexpr float kGrowthPerFrame = 0.01f;
}  // namespace

float bannerAngle = kHiddenAngleDeg;
float bannerScale = 0.0f;
float bannerAlpha = 0.0f;

void HideRedealBanner() { bannerAngle = kHiddenAngleDeg; }

// Only the angle is set; the next draw sees it and resets scale and alpha, even if a banner is
// still turning.
void StartRedealBanner() { bannerAngle = kStartAngleDeg; }

void DrawRedealBanner() {
    if (bannerAngle < 0.0f) return;
    // Exact comparison works because the angle was assigned from this same constant, and the step
    // below moves it on at once.
    if (bannerAngle == kStartAngleDeg) {
        bannerScale = 0.0f;
        bannerAlpha = 0.0f;
    }
    bannerAngle += kTurnDegPerFrame;
    bannerAlpha += kAlphaRisePerFrame;
    bannerScale += kGrowthPerFrame;
    // Frame 130 reaches 405 degrees; alpha has peaked near 0.26 by then.
    if (bannerAngle < kFadeOutFromAngleDeg) {
        if (bannerAlpha > 1.0f) bannerAlpha = 1.0f;
    } else {
        // The rise above still applies, so alpha really drops 0.004 a frame and runs out after 65
        // frames.
        bannerAlpha -= kAlphaFallPerFrame;
        if (bannerAlpha < 0.0f) {
            bannerAlpha = 0.0f;
            bannerAngle = -1.0f;  // hidden from the next frame on
        }
    }
    // Tested after the stepping, so the banner expires on time even without an atlas.
    if (!PlayAssets::atlas) return;
    const KRect& r = kRedealBannerAtlasRect;
    PlayAssets::atlas->BlitTransformed(r.x1, r.y1, r.x2, r.y2, kRedealBannerXPx, kRedealBannerYPx, bannerAngle,
                                       bannerScale, bannerAlpha);
}
