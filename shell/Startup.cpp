// Start-up and shutdown: the run-long objects in the order they come and go.
#include <cstdio>
#include <string>
#include <vector>

#include "kit/FileAccess.h"
#include "kit/KBitmapFont.h"
#include "kit/KGraphic.h"
#include "kit/KSample.h"
#include "kit/KScreen.h"
#include "kit/KSystem.h"
#include "play/HighScores.h"
#include "play/Play.h"
#include "play/Playback.h"
#include "play/Recording.h"
#include "play/GlyphTables.h"
#include "common/DataFiles.h"
#include "common/GameFiles.h"
#include "common/MenuAssets.h"
#include "common/MouseCursor.h"
#include "common/ScreenSize.h"
#include "shell/Shell.h"
#include "common/SoundSet.h"

namespace {
constexpr int kScreenBitsPerPixel = 16;

// Centred on the screen in both buffers, so it stays up while the rest loads.
void ShowLoadingPicture() {
    KGraphic* loading = LoadGamePicture(DataFiles::kLoading);
    KGraphic::SetView(0, 0, 0, 1.0f, true);
    const float w = loading->GetWidth();
    const float h = loading->GetHeight();
    const int x = static_cast<int>((kScreenWidthPx - w) * 0.5f);
    const int y = static_cast<int>((kScreenHeightPx - h) * 0.5f);
    loading->Blit(0, 0, w, h, x, y);
    KScreen::Flip(true);
    loading->Blit(0, 0, w, h, x, y);
    KScreen::Flip(true);
    delete loading;
}

bool settingsAndScoresLoaded = false;

// Once, at the end: nothing the player won is lost without a word.
void TellFailedSaves() {
    const std::string report = TakeFailedSavesReport();
    if (!report.empty()) KSystem::ErrorBox("Zirp could not save", report.c_str());
}
// The window mode switched during play is the next start's, as the dialog's choice is.
void KeepWindowMode(bool windowedNow) {
    windowed = windowedNow ? 1 : 0;
    SaveWindowMode();
}

}  // namespace

void SaveSettingsAndScores() {
    if (!settingsAndScoresLoaded) return;
    SaveHighScores();
    SavePrefs();
}

void ResetShellState() {
    ResetFileAccess();
    ResetPrefs();
    ResetMenuState();
}

int RunZirp() {
    KSystem::FindProgramFolder();
    if (!RunStartupDialog()) {
        TellFailedSaves();
        return 0;
    }

    // The sound device is looked for while the window and the loading picture come up;
    // the sound set still loads after them.
    KSample::PrepareOutput();
    KScreen* screen = new KScreen();
    screen->CreateGameWindow(kScreenWidthPx, kScreenHeightPx, kScreenBitsPerPixel, windowed != 0, "Zirp",
                             KSystem::MakePath(DataFiles::kIcon));
    KScreen::SetWindowModeHook(KeepWindowMode);
    KGraphic::SetTextureFiltering(true);
    ShowLoadingPicture();

    cursorPicture = LoadGamePicture(DataFiles::kMouseCursor);
    LoadSoundSet();
    LoadPrefs();
    LoadHighScores();
    settingsAndScoresLoaded = true;

    RunMainLoop();

    delete menuFont;
    menuFont = nullptr;
    SaveSettingsAndScores();
    settingsAndScoresLoaded = false;
    TellFailedSaves();  // while the window still owns the box
    FreeSoundSet();
    delete cursorPicture;
    cursorPicture = nullptr;
    delete screen;
    return 0;
}

int RunReplay(const std::string& path, bool fast) {
    std::vector<uint8_t> bytes;
    const FileReadStatus read = ReadGameFile(path, kMaxRecordingBytes, true, bytes);
    Recording recording;
    std::string problem;
    if (read != FileReadStatus::Ok) {
        problem = std::string("the file ") + DescribeFileRead(read);
    } else {
        DecodeRecording(bytes.data(), bytes.size(), recording, problem);
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "zirp: cannot replay %s: %s\n", path.c_str(), problem.c_str());
        return 2;
    }

    KSystem::FindProgramFolder();
    KSample::PrepareOutput();
    KScreen* screen = new KScreen();
    screen->CreateGameWindow(kScreenWidthPx, kScreenHeightPx, kScreenBitsPerPixel, true, "Zirp",
                             KSystem::MakePath(DataFiles::kIcon));
    KGraphic::SetTextureFiltering(true);
    ShowLoadingPicture();
    cursorPicture = LoadGamePicture(DataFiles::kMouseCursor);
    LoadSoundSet();
    LoadPrefs();  // the player's volume; nothing of the replay is saved
    Prefs::difficulty = recording.difficulty;
    menuFont = new KBitmapFont(KSystem::MakePath(DataFiles::kMenuFont), kMenuAlphabetGlyphs);

    ReplayRecording(recording, fast);
    PlayGame(recording.mode);
    const int status = LastReplayEnd() == ReplayEnd::FellShort ? 1 : 0;

    delete menuFont;
    menuFont = nullptr;
    FreeSoundSet();
    delete cursorPicture;
    cursorPicture = nullptr;
    delete screen;
    return status;
}

int PrintDealtBoard(uint32_t seed) {
    KSystem::FindProgramFolder();
    LoadPrefs();
    std::printf("deal %u, difficulty %d\n%s", static_cast<unsigned>(seed), static_cast<int>(Prefs::difficulty),
                DealtBoardText(seed).c_str());
    return 0;
}
