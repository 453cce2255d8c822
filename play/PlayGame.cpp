// One game: set-up, the frame in its fixed order, the pause screen, teardown.
#include "board/Board.h"
#include "board/PlayKeys.h"
#include "board/Random.h"
#include "kit/KBitmapFont.h"
#include "kit/KControls.h"
#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "kit/KSystem.h"
#include "common/Banner.h"
#include "play/GlyphTables.h"
#include "play/HighScores.h"
#include "play/Play.h"
#include "common/PlayAssets.h"
#include "common/PlayLayout.h"
#include "play/Playback.h"
#include "common/DataFiles.h"
#include "common/GameFiles.h"
#include "common/MouseCursor.h"
#include "common/Transition.h"

namespace {
constexpr float kOverlayFadePerFrame = 0.02f;

template <typename T>
void Destroy(T*& object) {
    delete object;
    object = nullptr;
}

// What the transition needs, and the two overlays.
void LoadFirstPlayAssets(GameMode mode) {
    PlayAssets::atlas = LoadGamePicture(DataFiles::kPlayAtlas);
    PlayAssets::gameOverPicture = LoadGamePicture(DataFiles::kGameOver);
    PlayAssets::nameEntryPicture =
        LoadGamePicture(mode == GameMode::Relaxed ? DataFiles::kNameEntryRelaxed : DataFiles::kNameEntry);
}

void LoadRemainingPlayAssets() {
    for (int k = 0; k < kGemKindCount; ++k) PlayAssets::gemPictures[k] = LoadGamePicture(DataFiles::kGems[k]);
    PlayAssets::selectionFrame = LoadGamePicture(DataFiles::kSelectionFrame);
    PlayAssets::boardCursor = LoadGamePicture(DataFiles::kBoardCursor);
    PlayAssets::clockFont = new KBitmapFont(KSystem::MakePath(DataFiles::kClockFont), kClockDigitGlyphs);
    PlayAssets::scoreFont = new KBitmapFont(KSystem::MakePath(DataFiles::kScoreFont), kScoreDigitGlyphs);
    // The button bar cuts its lit buttons from the atlas itself.
    PlayAssets::bombOverlay = LoadGamePicture(DataFiles::kBombOverlay);
    PlayAssets::rowOverlay = LoadGamePicture(DataFiles::kRowOverlay);
    PlayAssets::columnOverlay = LoadGamePicture(DataFiles::kColumnOverlay);
    PlayAssets::questionOverlay = LoadGamePicture(DataFiles::kQuestionOverlay);
    PlayAssets::crossOverlay = LoadGamePicture(DataFiles::kCrossOverlay);
}

void DrawBackground() {
    KGraphic::ResetView();
    if (PlayAssets::atlas) {
        PlayAssets::atlas->Blit(0, 0, PlayAssets::atlas->GetWidth(), PlayAssets::atlas->GetHeight(), 0, 0);
    }
}

// The board stands still behind the panel; the button bar still works.
void RunPause(GameMode mode) {
    KControls::WaitKeyRelease(PlayKeys::kPause);
    for (;;) {
        if (!BeginPlayFrame()) break;  // a replay that ran out ends here as on a close
        DrawBackground();
        if (PlayAssets::atlas) {
            const KRect& r = kPausePanelAtlasRect;
            PlayAssets::atlas->Blit(r.x1, r.y1, r.x2, r.y2, kPausePanelXPx, kPausePanelYPx);
        }
        DrawScore();
        UpdateButtonBar();
        DrawModeCaption(mode);
        UpdateClock(mode, false);
        DrawMouseCursor();
        KScreen::Flip(true);
        KScreen::ProcessMessages();
        if (PlayState::leaveRequested) break;
        if (KControls::IsKeyDown(PlayKeys::kPause)) {
            KControls::WaitKeyRelease(PlayKeys::kPause);
            break;
        }
        if (KScreen::IsQuitRequested()) break;
    }
    // The wait for P's release was no play either.
    PlayState::lastClockMs = KSystem::GetMilliseconds();
}

void StepOverlayFade() {
    if (PlayState::gameOver) {
        PlayState::overlayFade += kOverlayFadePerFrame;
        if (PlayState::overlayFade >= 1.0f) PlayState::overlayFade = 1.0f;
        UpdateGameOverOverlay();
    } else {
        PlayState::overlayFade -= kOverlayFadePerFrame;
        if (PlayState::overlayFade <= 0.0f) {
            PlayState::overlayFade = 0.0f;
        } else {
            UpdateGameOverOverlay();
        }
    }
}

// Escape leaves, except that a relaxed game with a place first ends and asks for the name.
void HandleEscape(GameMode mode) {
    if (!KControls::IsKeyDown(PlayKeys::kLeave)) return;
    const bool relaxedWithPlace = mode == GameMode::Relaxed && ResultQualifies() && !PlayState::gameOver;
    KControls::WaitKeyRelease(PlayKeys::kLeave);
    if (relaxedWithPlace) {
        PlayState::gameOver = true;
    } else {
        PlayState::leaveRequested = true;  // seen after one more pass of the rules
    }
}
}  // namespace

void FreePlayAssets() {
    for (KGraphic*& gem : PlayAssets::gemPictures) Destroy(gem);
    Destroy(PlayAssets::crossOverlay);
    Destroy(PlayAssets::bombOverlay);
    Destroy(PlayAssets::rowOverlay);
    Destroy(PlayAssets::columnOverlay);
    Destroy(PlayAssets::questionOverlay);
    Destroy(PlayAssets::gameOverPicture);
    Destroy(PlayAssets::scoreFont);
    Destroy(PlayAssets::clockFont);
    Destroy(PlayAssets::nameEntryPicture);
    Destroy(PlayAssets::atlas);
    Destroy(PlayAssets::selectionFrame);
    Destroy(PlayAssets::boardCursor);
}

void PlayGame(GameMode mode) {
    HideRedealBanner();
    SeedRandom(PrepareGamePlayback(mode));
    PlayState::scoreMultiplier = ScoreMultiplierOf(mode);
    PlayState::mode = mode;

    LoadFirstPlayAssets(mode);
    TransitionToGame();
    LoadRemainingPlayAssets();
    StartPlayFrames();
    NewBoard(true);    // the score and the leave request start afresh here
    ResetClock(mode);  // again: the deal's own time is no play

    while (!KScreen::IsQuitRequested() && BeginPlayFrame()) {
        DrawBackground();
        if (KControls::IsKeyDown(PlayKeys::kNewGame)) NewBoard(true);  // held, it deals on every frame
        if (KControls::IsKeyDown(PlayKeys::kPause) && !PlayState::gameOver) RunPause(mode);

        RunBoardRules();
        if (PlayState::leaveRequested) break;  // this frame is not shown

        DrawBoard();
        DrawScore();
        UpdateClock(mode, true);  // after the board, so a game that ends here fades in at once
        StepOverlayFade();
        DrawModeCaption(mode);
        DrawRedealBanner();
        DrawMouseCursor();
        HandleEscape(mode);
        if (!KScreen::IsQuitRequested()) KScreen::Flip(true);
        KScreen::ProcessMessages();
    }
    EndGamePlayback();
    FreePlayAssets();
}
