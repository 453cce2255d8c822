// The player's settings and their defaults.
#include "shell/Prefs.h"

namespace {
constexpr int32_t kDefaultVolume = 100;
constexpr int32_t kDefaultMode = 0;
constexpr int32_t kDefaultDifficulty = 1;
constexpr int32_t kDefaultScoreTab = 0;
constexpr uint8_t kDefaultWindowed = 1;
}  // namespace

namespace Prefs {
int32_t volume = kDefaultVolume;
int32_t mode = kDefaultMode;
int32_t difficulty = kDefaultDifficulty;
int32_t scoreTab = kDefaultScoreTab;
}  // namespace Prefs

uint8_t windowed = kDefaultWindowed;

void ResetPrefs() {
    Prefs::volume = kDefaultVolume;
    Prefs::mode = kDefaultMode;
    Prefs::difficulty = kDefaultDifficulty;
    Prefs::scoreTab = kDefaultScoreTab;
    windowed = kDefaultWindowed;
}
