// libFuzzer target for the high-score tables: any file bytes become a table that
// takes a new place, draws its names, and saves and reads back unchanged.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "kit/KBitmapFont.h"
#include "play/GlyphTables.h"
#include "kit/KScreen.h"
#include "kit/KSystem.h"
#include "kit/platform/headless/Headless.h"
#include "play/HighScores.h"
#include "common/PlayState.h"
#include "common/MenuAssets.h"
#include "common/Prefs.h"

namespace {
KScreen* screen = nullptr;
constexpr const char* kTableFile = "s60";  // in the scratch folder made below
// The fuzz input after the table: mode, difficulty, the result and the name to enter.
constexpr size_t kControlBytes = 1 + 1 + 4 + kHighScoreNameBytes;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Headless::Reset();
    screen = new KScreen();
    screen->CreateGameWindow(640, 480, 16, true, "Zirp");
    // A memory-backed folder where one is available: every input is saved and read back.
    const std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    static std::string folder = base + "/zirp-score-fuzz-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    Headless::SetProgramFolder(folder);
    // Without data/ beside it the folder counts as an installed game's: its files
    // would go to the player's own folder, so that goes into the scratch one too.
    Headless::SetUserDataHome(folder);
    KSystem::FindProgramFolder();
    menuFont = new KBitmapFont(ZIRP_FUZZ_DATA_DIR "/highscalp.tga", kMenuAlphabetGlyphs);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t control[kControlBytes] = {};
    const size_t tableBytes = size > kControlBytes ? size - kControlBytes : 0;
    std::memcpy(control, data + tableBytes, size - tableBytes);

    const int mode = control[0] % kGameModeCount;
    HighScoreTable& table = highScoreTables[mode];
    table = initialHighScores[mode];
    DecodeHighScoreTable(data, tableBytes, table);

    PlayState::mode = static_cast<GameMode>(mode);
    PlayState::nameEntered = false;
    Prefs::difficulty = int8_t(control[1]);  // out of range on purpose: the table must not be left
    std::memcpy(&PlayState::result, control + 2, 4);
    char name[kHighScoreNameBytes + 1] = {};
    std::memcpy(name, control + 6, kHighScoreNameBytes);
    if (ResultQualifies()) InsertHighScore(name);

    DrawHighScoreTable(PlayState::mode);
    screen->Flip(false);

    HighScoreTable before = table;
    if (!SaveHighScoreFile(table, kTableFile)) __builtin_trap();
    HighScoreTable after = initialHighScores[(mode + 1) % kGameModeCount];
    if (!LoadHighScoreFile(after, kTableFile)) __builtin_trap();
    for (int i = 0; i < kHighScoreEntries; ++i) {
        if (std::memcmp(before.entries[i].name, after.entries[i].name, kHighScoreNameBytes) != 0 ||
            before.entries[i].score != after.entries[i].score)
            __builtin_trap();
    }
    Headless::Reset();  // forget the boxes and frames of this input
    return 0;
}
