// The player's settings and their defaults.
#include "shell/Prefs.h"

namespace Prefs {
int32_t volume = 100;
int32_t mode = 0;
int32_t difficulty = 1;
int32_t scoreTab = 0;
}  // namespace Prefs

uint8_t windowed = 1;
