// Scripted keys by the kit's own codes, through the kit's key table. Kept apart so
// that programs using only the platform need not link the kit.
#include "kit/KControls.h"
#include "kit/platform/headless/Headless.h"

namespace Headless {

void SetKitKey(uint8_t kitKeyCode, bool down) {
    int usage = KControls::PlatformKeyOf(kitKeyCode);
    if (usage >= 0) SetKey(usage, down);
}

}  // namespace Headless
