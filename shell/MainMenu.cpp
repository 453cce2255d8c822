// The main loop and the main menu: six items, the play button and the open page.
#include "shell/MainMenu.h"

#include "kit/KBitmapFont.h"
#include "kit/KControls.h"
#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "kit/KSystem.h"
#include "play/GlyphTables.h"
#include "play/Play.h"
#include "common/PlayState.h"
#include "common/DataFiles.h"
#include "common/GameFiles.h"
#include "common/MenuAssets.h"
#include "shell/MenuKeys.h"
#include "shell/MenuPages.h"
#include "common/MouseCursor.h"
#include "common/Prefs.h"
#include "common/ScreenSize.h"
#include "common/SoundSet.h"
#include "common/Transition.h"

namespace {
// Runs the menu frame by frame and starts the games chosen there. Each pass of the loop draws the
// plain sheet, lets the menu frame read the pointer, light items and run the open page, then acts
// on the result it returns. The open page lives in menuPage between frames, so a click changes
// what later frames draw. The menu pictures are released while a game runs and must be loaded
// again before the menu draws anything.
constexpr MenuPage kStartPage = MenuPage::Setup;
constexpr int kMenuItemCount = static_cast<int>(sizeof kMenuItems / sizeof kMenuItems[0]);

void BlitLit(const KRect& screen) {
    const KRect sheet = screen.Lowered(kLitOffsetPx);
    menuPicture->Blit(sheet.x1, sheet.y1, sheet.x2, sheet.y2, screen.x1, screen.y1);
}

// Setup and Panel only draw here; setup clicks go through ChooseSetup before this is called. The
// other drawn pages also get the pointer.
void DrawOpenPage(int x, int y, bool button) {
    switch (menuPage) {
        case MenuPage::Setup: DrawSetupPage(); break;
        case MenuPage::Panel: DrawPanelPage(); break;
        case MenuPage::Options:
            DrawOptionsPanel();
            RunOptionsPage(x, y, button);
            break;
        case MenuPage::Scores:
            DrawScoresPanel();
            RunScoresPage(x, y, button);
            break;
        case MenuPage::Credits: RunCreditsPage(x, y, button); break;
        case MenuPage::Quitting: break;
    }
}
}  // namespace

MenuPage menuPage = kStartPage;
bool prevButton = false;

void ResetMenuState() {
    menuPage = kStartPage;
    prevButton = false;
    ResetPagesState();
    ResetMenuKeys();
}

void LoadMenuAssets() {
    menuPicture = LoadGamePicture(DataFiles::kMenuSheet);
    creditsPicture = LoadGamePicture(DataFiles::kCredits);
    // FreeMenuAssets keeps the font, so without this check each return from a game would allocate
    // another.
    if (!menuFont) menuFont = new KBitmapFont(KSystem::MakePath(DataFiles::kMenuFont), kMenuAlphabetGlyphs);
}

void FreeMenuAssets() {
    delete menuPicture;
    // Cleared because a window closed during a game leads to a second free at the end of
    // RunMainLoop, and deleting null does nothing.
    menuPicture = nullptr;
    delete creditsPicture;
    creditsPicture = nullptr;
}

MenuResult RunMainMenu() {
    const MenuPointer pointer = ReadMenuPointer();  // the mouse, or the keyboard's focus
    const int x = pointer.x;
    const int y = pointer.y;
    const bool button = pointer.button;

    // One click for every new press, on an item or not.
    if (button && !prevButton) PlaySound(SoundId::Click, SoundLevel::Double);
    prevButton = button;

    const MenuItem* pressed = nullptr;
    for (const MenuItem& item : kMenuItems) {
        if (!item.rect.ContainsInclusive(x, y)) continue;
        BlitLit(item.rect);
        if (button) {
            menuPage = item.page;
            pressed = &item;
            break;
        }
    }
    MenuResult result = pressed ? pressed->result : MenuResult::None;

    // The two rectangles overlap: a pointer at (480, 381) is in both, and the second pass just
    // sets Play again.
    for (const KRect& rect : kPlayButtonRects) {
        if (!rect.ContainsInclusive(x, y)) continue;
        menuPicture->Blit(kPlayButtonLitSheetRect.x1, kPlayButtonLitSheetRect.y1, kPlayButtonLitSheetRect.x2,
                          kPlayButtonLitSheetRect.y2, kPlayButtonLitXPx, kPlayButtonLitYPx);
        if (button) result = MenuResult::Play;
    }

    // A click on the Setup item opens the page and gets here in the same frame, but items start at
    // x 415 and the setup choices end at 360, so it picks none.
    if (button && menuPage == MenuPage::Setup) ChooseSetup(x, y);
    DrawOpenPage(x, y, button);

    const int page = static_cast<int>(menuPage);
    // The items stand in MenuPage order, so the page number is the index: Options, 2, lights the
    // third item. Quitting, 5, is left out.
    if (page >= 0 && page < kMenuItemCount - 1) BlitLit(kMenuItems[page].rect);
    DrawMenuFocus();
    return result;
}

void RunMainLoop() {
    LoadMenuAssets();
    do {
        KGraphic::ResetView();
        menuPicture->Blit(0, 0, kScreenWidthPx, kScreenHeightPx, 0, 0);
        // Escape leaves at once: this frame is never shown.
        if (KControls::IsKeyDown(KKey::Escape)) break;
        const MenuResult result = RunMainMenu();
        if (result == MenuResult::Play) {
            FreeMenuAssets();
            PlayGame(static_cast<GameMode>(Prefs::mode));
            // A window closed during the game ends the program without the menu.
            if (!KScreen::IsQuitRequested()) {
                LoadMenuAssets();
                TransitionToMenu();
            }
        }
        if (result == MenuResult::Quit) KScreen::RequestQuit();
        DrawMouseCursor();
        // Asked again because the Quit item may have requested it just above; that last frame is
        // not shown.
        if (!KScreen::IsQuitRequested()) KScreen::Flip(true);
    } while (!KScreen::IsQuitRequested());
    FreeMenuAssets();
}
