// Where the play screen's parts lie on the atlas (data\ingame.tga) and on the
// screen. The art generator draws into these same rectangles.
#pragma once

#include "kit/KRect.h"
#include "play/PlayState.h"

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
inline constexpr int kRedealBannerX = 150;
inline constexpr int kRedealBannerY = 200;

inline constexpr KRect kPausePanelAtlasRect = {69, 498, 571, 832};
inline constexpr int kPausePanelX = 69;
inline constexpr int kPausePanelY = 88;

inline constexpr int kScoreX = 435;  // score text, left-aligned
inline constexpr int kScoreY = 442;
inline constexpr int kClockX = 560;  // clock text, left-aligned
inline constexpr int kClockY = 37;

// Name entry on the game-over overlay.
inline constexpr int kNameX = 232;
inline constexpr int kNameY = 314;
