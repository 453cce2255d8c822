// The player's settings: one table of prefs.raw's fields (where the file holds each,
// its default, its range) that load, save and reset walk; prefs.raw among the
// player's files (beside the program in a build folder), fullscreen.stt in the folder
// the game started from (per-user when installed).
#include "common/Prefs.h"

#include <limits>
#include <vector>

#include "kit/FileAccess.h"
#include "kit/KSystem.h"
#include "common/PlayState.h"
#include "common/GameFiles.h"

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

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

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

void DecodePrefs(const uint8_t* bytes, size_t size) {
    // A short file replaces only the bytes it has; the rest keep their values.
    uint8_t settings[kPrefsBytes];
    EncodePrefs(settings);
    for (size_t i = 0; i < size && i < sizeof settings; ++i) settings[i] = bytes[i];
    for (const PrefsField& field : kPrefsFields) {
        const int32_t stored = static_cast<int32_t>(GetLittleEndian(settings + field.offset));
        *field.value = Clamp(stored, field.low, field.high);
    }
}

void DecodeWindowMode(const uint8_t* bytes, size_t size) {
    if (size >= 1) windowed = bytes[0];
}

void LoadPrefs() {
    std::vector<uint8_t> bytes;
    if (ReadGameFile(KSystem::MakeUserPath(kPrefsFile), kPrefsBytes, false, bytes) != FileReadStatus::Ok) return;
    DecodePrefs(bytes.data(), bytes.size());
}

void SavePrefs() {
    uint8_t bytes[kPrefsBytes];
    EncodePrefs(bytes);
    SaveWholeFile(KSystem::MakeUserPath(kPrefsFile), bytes, sizeof bytes);
}

void LoadWindowMode() {
    std::vector<uint8_t> bytes;
    if (ReadGameFile(KSystem::MakeStartFolderPath(kWindowModeFile), 1, false, bytes) != FileReadStatus::Ok) return;
    DecodeWindowMode(bytes.data(), bytes.size());
}

void SaveWindowMode() { SaveWholeFile(KSystem::MakeStartFolderPath(kWindowModeFile), &windowed, 1); }

void ResetPrefs() {
    for (const PrefsField& field : kPrefsFields) *field.value = field.byDefault;
    windowed = kDefaultWindowed;
}
