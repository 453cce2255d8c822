// Scripted keys by the kit's own codes, through the kit's key table, for tests
// that drive the game on the headless platform.
#pragma once

#include <cstdint>

#include "kit/KControls.h"
#include "kit/platform/headless/Headless.h"

namespace testkeys {

inline void SetKitKey(uint8_t kitKeyCode, bool down) {
    const int usage = KControls::PlatformKeyOf(kitKeyCode);
    if (usage >= 0) Headless::SetKey(usage, down);
}

}  // namespace testkeys
