// Start-up and shutdown: the run-long objects in the order they come and go.
#include "kit/FileAccess.h"
#include "kit/KBitmapFont.h"
#include "kit/KGraphic.h"
#include "kit/KSample.h"
#include "kit/KScreen.h"
#include "kit/KSystem.h"
#include "play/HighScores.h"
#include "shell/DataFiles.h"
#include "shell/GameFiles.h"
#include "shell/MenuAssets.h"
#include "shell/MouseCursor.h"
#include "shell/ScreenSize.h"
#include "shell/Shell.h"
#include "shell/SoundSet.h"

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
