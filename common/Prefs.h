// The player's settings: the four kept in prefs.raw and the window choice kept in
// fullscreen.stt. Run from the build folder they live beside the program and in the
// current folder; installed, both in the player's folder (see KSystem).
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int32_t kDifficultyCount = 3;  // difficulties 0..2

namespace Prefs {
extern int32_t volume;      // 0..110 sound volume
extern int32_t mode;        // GameMode the menu starts
extern int32_t difficulty;  // 0..kDifficultyCount - 1: 5, 6 or 7 gem kinds
extern int32_t scoreTab;    // GameMode whose table the high-score page shows
}  // namespace Prefs

extern uint8_t windowed;  // 0 full screen, anything else windowed

void LoadPrefs();       // prefs.raw among the player's files
void SavePrefs();       // written whole through a temporary file
void LoadWindowMode();  // fullscreen.stt in the folder the game started from
void SaveWindowMode();
void ResetPrefs();  // every setting back to its default
// The files' bytes over the settings, as the loads apply them (no file touched).
void DecodePrefs(const uint8_t* bytes, size_t size);       // up to 16 bytes, values clamped
void DecodeWindowMode(const uint8_t* bytes, size_t size);  // the first byte, if any
