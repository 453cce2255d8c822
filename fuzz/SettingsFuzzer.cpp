// libFuzzer target for the settings and the window choice: any file bytes give
// settings within their ranges, and those settings save and read back unchanged.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "kit/KSystem.h"
#include "kit/platform/headless/Headless.h"
#include "common/PlayState.h"
#include "common/Prefs.h"

namespace {
std::string folder;
int startFolder = -1;  // the fuzzer's own current folder, where its corpus paths lead
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    folder = base + "/zirp-settings-fuzz-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    startFolder = open(".", O_RDONLY | O_DIRECTORY);
    Headless::SetProgramFolder(folder);
    // Without data/ beside it the folder counts as an installed game's: its files
    // would go to the player's own folder, so that goes into the scratch one too.
    Headless::SetUserDataHome(folder);
    KSystem::FindProgramFolder();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetPrefs();
    DecodePrefs(data, size);
    if (Prefs::mode < 0 || Prefs::mode >= kGameModeCount || Prefs::difficulty < 0 || Prefs::difficulty > 2)
        __builtin_trap();
    // Twice the volume (the menu's click) must not overflow.
    volatile int64_t twice = int64_t(Prefs::volume) * 2;
    if (twice != int32_t(twice)) __builtin_trap();
    DecodeWindowMode(data, size);
    if (size > 0 && windowed != data[0]) __builtin_trap();

    const int32_t volume = Prefs::volume, mode = Prefs::mode, difficulty = Prefs::difficulty, tab = Prefs::scoreTab;
    const uint8_t window = windowed;
    // The window choice lives in the current folder, the settings beside the program.
    if (chdir(folder.c_str()) != 0) __builtin_trap();
    SavePrefs();
    SaveWindowMode();
    ResetPrefs();
    windowed = uint8_t(window + 1);
    LoadPrefs();
    LoadWindowMode();
    if (fchdir(startFolder) != 0) __builtin_trap();
    if (Prefs::volume != volume || Prefs::mode != mode || Prefs::difficulty != difficulty || Prefs::scoreTab != tab ||
        windowed != window)
        __builtin_trap();
    return 0;
}
