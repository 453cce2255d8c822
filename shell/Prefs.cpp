// The player's settings: one table of prefs.raw's fields (where the file holds each,
// its default, its range) that load, save and reset walk; prefs.raw among the
// player's files (beside the program in a build folder), fullscreen.stt in the folder
// the game started from (per-user when installed).
#include "shell/Prefs.h"

#include <cstdio>
#include <limits>

#include "kit/KSystem.h"
#include "play/PlayState.h"
#include "shell/GameFiles.h"

namespace {

constexpr const char* kPrefsFile = "prefs.raw";
constexpr const char* kWindowModeFile = "fullscreen.stt";
constexpr int kPrefsBytes = 16;
constexpr uint8_t kDefaultWindowed = 1;
// Twice the volume (the menu click) must still fit 32 bits, whatever the file held.
constexpr int32_t kVolumeBound = 1 << 24;

// One setting of prefs.raw: a little-endian 32-bit number at its offset.
struct PrefsField {
    int32_t* value;
    int offset;
    int32_t byDefault;
    int32_t low, high;  // a loaded value is clamped into this range
};

constexpr PrefsField kPrefsFields[] = {
    {&Prefs::volume, 0, 100, -kVolumeBound, kVolumeBound},
    {&Prefs::mode, 4, 0, 0, kGameModeCount - 1},
    {&Prefs::difficulty, 8, 1, 0, kDifficultyCount - 1},
    // The high-score page clamps the tab itself each time it draws.
    {&Prefs::scoreTab, 12, 0, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()},
};

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : value > high ? high : value;
}

// The settings as the file holds them.
void EncodePrefs(uint8_t (&bytes)[kPrefsBytes]) {
    for (const PrefsField& field : kPrefsFields) {
        PutLittleEndian(bytes + field.offset, static_cast<uint32_t>(*field.value));
    }
}

}  // namespace

namespace Prefs {
int32_t volume = kPrefsFields[0].byDefault;
int32_t mode = kPrefsFields[1].byDefault;
int32_t difficulty = kPrefsFields[2].byDefault;
int32_t scoreTab = kPrefsFields[3].byDefault;
}  // namespace Prefs

uint8_t windowed = kDefaultWindowed;

void LoadPrefs() {
    std::FILE* file = std::fopen(KSystem::MakeUserPath(kPrefsFile), "rb");
    if (!file) return;
    // A short file replaces only the bytes it has; the rest keep their values.
    uint8_t bytes[kPrefsBytes];
    EncodePrefs(bytes);
    std::fread(bytes, 1, kPrefsBytes, file);
    std::fclose(file);
    for (const PrefsField& field : kPrefsFields) {
        const int32_t stored = static_cast<int32_t>(GetLittleEndian(bytes + field.offset));
        *field.value = Clamp(stored, field.low, field.high);
    }
}

void SavePrefs() {
    uint8_t bytes[kPrefsBytes];
    EncodePrefs(bytes);
    WriteWholeFile(KSystem::MakeUserPath(kPrefsFile), bytes, sizeof bytes, kTemporarySuffix);
}

void LoadWindowMode() {
    std::FILE* file = std::fopen(KSystem::MakeStartFolderPath(kWindowModeFile), "rb");
    if (!file) return;
    uint8_t value;
    if (std::fread(&value, 1, 1, file) == 1) windowed = value;
    std::fclose(file);
}

void SaveWindowMode() {
    WriteWholeFile(KSystem::MakeStartFolderPath(kWindowModeFile), &windowed, 1, kTemporarySuffix);
}

void ResetPrefs() {
    for (const PrefsField& field : kPrefsFields) *field.value = field.byDefault;
    windowed = kDefaultWindowed;
}
