// The menu's pages: what each one draws and how it answers the mouse.
#include "shell/MenuPages.h"

#include <iterator>

#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "kit/KSystem.h"
#include "play/HighScores.h"
#include "common/PlayState.h"
#include "shell/Links.h"
#include "common/MenuAssets.h"
#include "shell/MenuLayout.h"
#include "common/Prefs.h"

namespace {
// Draws the menu's pages from one shared sprite sheet and turns mouse input into settings. The
// Draw functions only blit, while ChooseSetup and the Run functions take the pointer position and
// write choices straight into Prefs, which later draws read back. The slider position is the one
// piece of state kept here between calls; everything else is worked out afresh on each call.
constexpr int kSliderUnset = -1;
constexpr int kVolumeMax = 110;
constexpr int kVolumeSilentBelow = 5;  // slider positions this near the bottom mean silence
// One row, mark and tab per game mode; one box and mark per difficulty.
static_assert(std::size(kModeRows) == kGameModeCount && std::size(kModeMarks) == kGameModeCount);
static_assert(std::size(kScoreTabs) == kGameModeCount);
static_assert(std::size(kDifficultyBoxes) == kDifficultyCount && std::size(kDifficultyMarks) == kDifficultyCount);

void BlitSheet(const KRect& sheet, int x, int y) {
    // Without the sheet nothing is drawn, yet the pages still answer the mouse.
    if (!menuPicture) return;
    menuPicture->Blit(sheet.x1, sheet.y1, sheet.x2, sheet.y2, x, y);
}

void BlitMark(const SheetMark& mark) { BlitSheet(mark.sheetRect, mark.x, mark.y); }
}  // namespace

int sliderPos = kSliderUnset;

// The next RunOptionsPage then takes the knob's place from Prefs::volume again.
void ResetPagesState() { sliderPos = kSliderUnset; }

// Takes no button state, so the caller must call it only while the button is held. A point outside
// every row or box leaves that setting as it was.
void ChooseSetup(int x, int y) {
    for (int mode = 0; mode < kGameModeCount; ++mode) {
        // Edges count as inside, so on an edge shared by two rows the lower index wins.
        if (kModeRows[mode].ContainsInclusive(x, y)) {
            Prefs::mode = mode;
            break;
        }
    }
    for (int difficulty = 0; difficulty < kDifficultyCount; ++difficulty) {
        if (kDifficultyBoxes[difficulty].ContainsInclusive(x, y)) {
            Prefs::difficulty = difficulty;
            break;
        }
    }
}

void DrawSetupPage() {
    BlitSheet(kSetupPageSheetRect, kSetupPageXPx, kSetupPageYPx);
    DrawSelectionMarks();
}

void DrawSelectionMarks() {
    // The setting indexes the table directly, so an out-of-range value draws no mark.
    if (Prefs::mode >= 0 && Prefs::mode < kGameModeCount) BlitMark(kModeMarks[Prefs::mode]);
    if (Prefs::difficulty >= 0 && Prefs::difficulty < kDifficultyCount) BlitMark(kDifficultyMarks[Prefs::difficulty]);
}

void DrawPanelPage() { BlitMark(kPanelPage); }

void DrawOptionsPanel() { BlitMark(kOptionsPage); }

void RunOptionsPage(int x, int y, bool button) {
    if (sliderPos == kSliderUnset) sliderPos = kSliderMaxPos - Prefs::volume;
    // Once the pointer leaves the hot spot, the slider stays at its last position.
    if (button && kSliderHotSpot.ContainsStrict(x, y)) sliderPos = y - kSliderTopYPx;
    if (menuPicture) {
        menuPicture->BlitAlpha(kKnobSheetRect.x1, kKnobSheetRect.y1, kKnobSheetRect.x2, kKnobSheetRect.y2, kKnobXPx,
                               sliderPos + kKnobYAbovePosPx);
    }
    int volume = kSliderMaxPos - sliderPos;
    // Only the volume snaps, not the knob: with a kSliderMaxPos of 110, position 107 gives 3,
    // which becomes 0, while the knob is still drawn at 107.
    if (volume < kVolumeSilentBelow) volume = 0;
    if (volume > kVolumeMax) volume = kVolumeMax;
    Prefs::volume = volume;
    if (kResetHotSpot.ContainsStrict(x, y)) {
        BlitMark(kResetLit);
        // Repeated in every frame the button is held here; the files follow at shutdown.
        if (button) ResetHighScores();
    }
}

void DrawScoresPanel() { BlitMark(kScoresPage); }

void RunScoresPage(int x, int y, bool button) {
    if (button) {
        for (int tab = 0; tab < kGameModeCount; ++tab) {
            if (kScoreTabs[tab].rect.ContainsInclusive(x, y)) {
                Prefs::scoreTab = tab;
                break;
            }
        }
    }
    // LoadPrefs lets any 32-bit tab through, so it must be clamped before it indexes kScoreTabs.
    // The clamped value stays in Prefs and is what gets saved.
    if (Prefs::scoreTab < 0) Prefs::scoreTab = 0;
    if (Prefs::scoreTab >= kGameModeCount) Prefs::scoreTab = kGameModeCount - 1;
    const ScoreTab& tab = kScoreTabs[Prefs::scoreTab];
    BlitSheet(tab.litSheet, tab.x, tab.y);
    DrawHighScoreTable(static_cast<GameMode>(Prefs::scoreTab));
}

void RunCreditsPage(int x, int y, bool button) {
    if (creditsPicture) {
        creditsPicture->Blit(kCreditsSourceXPx, 0, creditsPicture->GetWidth(), creditsPicture->GetHeight(), kCreditsXPx,
                             kCreditsYPx);
    }
    // Checked after the blit, so the picture shows whether or not the button is down.
    if (!button) return;
    if (kWebLinkHotSpot.ContainsStrict(x, y)) {
        OpenLinkOrShowWhere("The web page", kMakerWebAddress);
        KScreen::RequestQuit();
    }
    if (kMailLinkHotSpot.ContainsStrict(x, y)) {
        OpenLinkOrShowWhere("The mail address", kMakerMailLink);
        KScreen::RequestQuit();
    }
}
