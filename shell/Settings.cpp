// The settings files: prefs.raw beside the program, fullscreen.stt in the current folder.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kit/KSystem.h"
#include "play/PlayState.h"
#include "shell/Prefs.h"

namespace {

constexpr const char* kPrefsFile = "prefs.raw";
constexpr const char* kWindowModeFile = "fullscreen.stt";
constexpr int kPrefsBytes = 16;
constexpr int32_t kHardestDifficulty = 2;  // 7 gem kinds
// Twice the volume (the menu click) must still fit 32 bits, whatever the file held.
constexpr int32_t kVolumeBound = 1 << 24;

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : value > high ? high : value;
}

void PutLittleEndian(uint8_t* bytes, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(v >> (8 * i));
}

int32_t GetLittleEndian(const uint8_t* bytes) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

// Flushes the folder's entry for a renamed file, so the rename itself survives a crash.
void SyncFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Writes the whole file beside its final name, then renames it over the old one:
// a crash or a full disk leaves either the old file or the new one, never half of one.
bool WriteWholeFile(const std::string& path, const void* bytes, size_t size) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes, 1, size, file) == size;
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

}  // namespace

void LoadPrefs() {
    std::FILE* file = std::fopen(KSystem::MakePath(kPrefsFile), "rb");
    if (!file) return;
    // A short file replaces only the bytes it has; the rest keep their values.
    uint8_t bytes[kPrefsBytes];
    PutLittleEndian(bytes + 0, Prefs::volume);
    PutLittleEndian(bytes + 4, Prefs::mode);
    PutLittleEndian(bytes + 8, Prefs::difficulty);
    PutLittleEndian(bytes + 12, Prefs::scoreTab);
    std::fread(bytes, 1, kPrefsBytes, file);
    std::fclose(file);
    Prefs::volume = Clamp(GetLittleEndian(bytes + 0), -kVolumeBound, kVolumeBound);
    Prefs::mode = Clamp(GetLittleEndian(bytes + 4), 0, kGameModeCount - 1);
    Prefs::difficulty = Clamp(GetLittleEndian(bytes + 8), 0, kHardestDifficulty);
    // The high-score page clamps the tab itself each time it draws.
    Prefs::scoreTab = GetLittleEndian(bytes + 12);
}

void SavePrefs() {
    uint8_t bytes[kPrefsBytes];
    PutLittleEndian(bytes + 0, Prefs::volume);
    PutLittleEndian(bytes + 4, Prefs::mode);
    PutLittleEndian(bytes + 8, Prefs::difficulty);
    PutLittleEndian(bytes + 12, Prefs::scoreTab);
    WriteWholeFile(KSystem::MakePath(kPrefsFile), bytes, sizeof bytes);
}

void LoadWindowMode() {
    std::FILE* file = std::fopen(kWindowModeFile, "rb");
    if (!file) return;
    uint8_t value;
    if (std::fread(&value, 1, 1, file) == 1) windowed = value;
    std::fclose(file);
}

void SaveWindowMode() {
    WriteWholeFile(kWindowModeFile, &windowed, 1);
}
