// The three buttons under the board. Their lit pictures lie kLitOffsetPx lower on
// the play-screen atlas; the art generator draws into these same rectangles.
#pragma once

#include "kit/KRect.h"
#include "common/ScreenSize.h"

enum class ButtonAction : int32_t { NewGame = 0, Hint = 1, Leave = 2 };

struct BarButton {
    KRect rect;  // screen rectangle, both corners inclusive
    ButtonAction action;
};

inline constexpr BarButton kBarButtons[] = {
    {{70, 438, 170, 465}, ButtonAction::NewGame},
    {{200, 438, 247, 465}, ButtonAction::Hint},
    {{265, 438, 330, 465}, ButtonAction::Leave},
};
