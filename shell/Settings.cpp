// The settings files: prefs.raw among the player's files (beside the program in a build
// folder), fullscreen.stt in the folder the game started from (per-user when installed).
#include <cstdio>

#include "kit/KSystem.h"
#include "play/PlayState.h"
#include "shell/GameFiles.h"
#include "shell/Prefs.h"

namespace {

constexpr const char* kPrefsFile = "prefs.raw";
constexpr const char* kWindowModeFile = "fullscreen.stt";
constexpr const char* kTemporarySuffix = ".tmp";  // beside the file while it is written
constexpr int kPrefsBytes = 16;
constexpr int32_t kHardestDifficulty = 2;  // 7 gem kinds
// Twice the volume (the menu click) must still fit 32 bits, whatever the file held.
constexpr int32_t kVolumeBound = 1 << 24;

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : value > high ? high : value;
}

// The four settings as the file holds them, in this order.
void EncodePrefs(uint8_t (&bytes)[kPrefsBytes]) {
    PutLittleEndian(bytes + 0, static_cast<uint32_t>(Prefs::volume));
    PutLittleEndian(bytes + 4, static_cast<uint32_t>(Prefs::mode));
    PutLittleEndian(bytes + 8, static_cast<uint32_t>(Prefs::difficulty));
    PutLittleEndian(bytes + 12, static_cast<uint32_t>(Prefs::scoreTab));
}

int32_t GetSetting(const uint8_t* bytes) { return static_cast<int32_t>(GetLittleEndian(bytes)); }

}  // namespace

void LoadPrefs() {
    std::FILE* file = std::fopen(KSystem::MakeUserPath(kPrefsFile), "rb");
    if (!file) return;
    // A short file replaces only the bytes it has; the rest keep their values.
    uint8_t bytes[kPrefsBytes];
    EncodePrefs(bytes);
    std::fread(bytes, 1, kPrefsBytes, file);
    std::fclose(file);
    Prefs::volume = Clamp(GetSetting(bytes + 0), -kVolumeBound, kVolumeBound);
    Prefs::mode = Clamp(GetSetting(bytes + 4), 0, kGameModeCount - 1);
    Prefs::difficulty = Clamp(GetSetting(bytes + 8), 0, kHardestDifficulty);
    // The high-score page clamps the tab itself each time it draws.
    Prefs::scoreTab = GetSetting(bytes + 12);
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
