// Where the play screen's parts lie on the atlas (data\ingame.tga) and on the
// screen. The art generator draws into these same rectangles.
#pragma once

#include "kit/KRect.h"
#include "common/PlayState.h"

struct ModeCaption {
    KRect atlasRect;  // on the atlas
    int x, y;         // screen position
};

// In GameMode order.
inline constexpr ModeCaption kModeCaptions[kGameModeCount] = {
    {{675, 20, 713, 36}, 25, 37},
    {{716, 20, 776, 36}, 20, 37},
    {{776, 20, 833, 36}, 20, 37},
    {{833, 20, 883, 36}, 20, 37},
};

inline constexpr KRect kRedealBannerAtlasRect = {671, 231, 1011, 277};  // 340 x 46
inline constexpr int kRedealBannerXPx = 150;
inline constexpr int kRedealBannerYPx = 200;

inline constexpr KRect kPausePanelAtlasRect = {69, 498, 571, 832};
inline constexpr int kPausePanelXPx = 69;
inline constexpr int kPausePanelYPx = 88;

inline constexpr int kScoreXPx = 435;  // score text, left-aligned
inline constexpr int kScoreYPx = 442;
inline constexpr int kClockXPx = 560;  // clock text, left-aligned
inline constexpr int kClockYPx = 37;

// Name entry on the game-over overlay.
inline constexpr int kNameEntryXPx = 232;
inline constexpr int kNameEntryYPx = 314;
