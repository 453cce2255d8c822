// Where everything of the menu lies on the screen and on the menu sheet
// (data\menu.tga). The art generator draws into these same rectangles.
// The lit form of a screen rectangle lies kLitOffsetPx lower on the sheet.
#pragma once

#include <cstdint>

#include "kit/KRect.h"
#include "common/ScreenSize.h"

enum class MenuPage : int32_t { Setup = 0, Panel = 1, Options = 2, Scores = 3, Credits = 4, Quitting = 5 };
enum class MenuResult : int32_t {
    None = 0,
    Play = 1,
    PanelPage = 2,
    CreditsPage = 3,
    OptionsPage = 4,
    ScoresPage = 5,
    Quit = 10,
};

struct MenuItem {
    KRect rect;  // screen rectangle, inclusive
    MenuPage page;
    MenuResult result;
};

// The column of items on the right: setup, how to play, options, high scores, credits, quit.
inline constexpr MenuItem kMenuItems[] = {
    {{415, 137, 533, 160}, MenuPage::Setup, MenuResult::None},
    {{415, 164, 561, 189}, MenuPage::Panel, MenuResult::PanelPage},
    {{415, 193, 521, 216}, MenuPage::Options, MenuResult::OptionsPage},
    {{415, 222, 561, 245}, MenuPage::Scores, MenuResult::ScoresPage},
    {{415, 249, 509, 274}, MenuPage::Credits, MenuResult::CreditsPage},
    {{415, 278, 470, 301}, MenuPage::Quitting, MenuResult::Quit},
};

// The play button: two screen rectangles (inclusive) and one lit picture.
inline constexpr KRect kPlayButtonRects[] = {{467, 346, 511, 382}, {437, 381, 538, 399}};
inline constexpr KRect kPlayButtonLitSheetRect = {431, 822, 553, 885};
inline constexpr int kPlayButtonLitXPx = 431;
inline constexpr int kPlayButtonLitYPx = 342;

// --- Setup page ---------------------------------------------------------------------
inline constexpr KRect kSetupPageSheetRect = {105, 618, 354, 864};  // drawn at (105, 138)
inline constexpr int kSetupPageXPx = 105;
inline constexpr int kSetupPageYPx = 138;

// Mode rows in GameMode order, inclusive.
inline constexpr KRect kModeRows[] = {
    {105, 138, 360, 176},
    {105, 190, 360, 229},
    {105, 242, 360, 280},
    {105, 295, 360, 334},
};
// Difficulty boxes 0..2, inclusive.
inline constexpr KRect kDifficultyBoxes[] = {
    {131, 359, 188, 385},
    {198, 359, 280, 385},
    {293, 359, 345, 385},
};
// The art of the rows and boxes inside those rectangles (which the keyboard's focus
// outlines): each mode row starts a little inside its rectangle and ends at the
// page picture's edge, and the outer difficulty pills stand a few pixels left, so
// that the mode rows and the difficulty row share one middle.
inline constexpr int kModeRowArtInsetPx = 11;
inline constexpr int kDifficultyRowShiftPx = 4;
inline constexpr int kDifficultyPillBottomPx = 383;
constexpr KRect ModeRowArt(int mode) {
    const KRect& r = kModeRows[mode];
    return {r.x1 + kModeRowArtInsetPx, r.y1 + 1, kSetupPageXPx + kSetupPageSheetRect.Width() - 2, r.y2 - 1};
}
constexpr KRect DifficultyPillArt(int difficulty) {
    const KRect& r = kDifficultyBoxes[difficulty];
    return {r.x1 - (difficulty == 0 ? kDifficultyRowShiftPx : 0), r.y1 + 1,
            r.x2 - (difficulty == 2 ? kDifficultyRowShiftPx : 0), kDifficultyPillBottomPx - 1};
}

struct SheetMark {
    KRect sheetRect;
    int x, y;  // screen position
};
// The selected mode's mark, in GameMode order.
inline constexpr SheetMark kModeMarks[] = {
    {{86, 621, 106, 639}, 86, 141},
    {{86, 674, 106, 693}, 86, 194},
    {{86, 725, 106, 745}, 86, 245},
    {{86, 779, 106, 797}, 86, 299},
};
// The selected difficulty's mark, 0..2.
inline constexpr SheetMark kDifficultyMarks[] = {
    {{149, 864, 170, 881}, 149, 384},
    {{230, 864, 250, 881}, 230, 384},
    {{311, 864, 330, 881}, 311, 384},
};

// --- Panel page (how to play) ------------------------------------------------------
inline constexpr SheetMark kPanelPage = {{641, 0, 973, 357}, 67, 84};

// --- Options page ------------------------------------------------------------------------
inline constexpr SheetMark kOptionsPage = {{641, 706, 971, 980}, 67, 86};
inline constexpr KRect kSliderHotSpot = {172, 227, 195, 337};  // strict
inline constexpr int kSliderTopYPx = 227;                      // sliderPos = y - 227
inline constexpr int kSliderMaxPos = 110;                      // volume = 110 - sliderPos
inline constexpr KRect kKnobSheetRect = {582, 979, 598, 994};  // 16 x 15
inline constexpr int kKnobXPx = 176;
inline constexpr int kKnobYAbovePosPx = 217;                  // knob y = sliderPos + 217
inline constexpr KRect kResetHotSpot = {101, 149, 316, 176};  // strict
inline constexpr SheetMark kResetLit = {{679, 997, 892, 1023}, 105, 137};

// --- High-score page --------------------------------------------------------------------
inline constexpr SheetMark kScoresPage = {{640, 385, 960, 696}, 68, 113};
struct ScoreTab {
    KRect rect;      // screen, inclusive
    KRect litSheet;  // lit form on the sheet
    int x, y;        // where the lit form is drawn
};
// In GameMode order; the lit form is the tab's columns moved 572 to the right.
inline constexpr ScoreTab kScoreTabs[] = {
    {{105, 117, 168, 137}, {677, 358, 740, 382}, 105, 113},
    {{169, 117, 233, 137}, {741, 358, 805, 382}, 169, 113},
    {{234, 117, 297, 137}, {806, 358, 869, 382}, 234, 113},
    {{300, 117, 363, 137}, {872, 358, 935, 382}, 300, 113},
};

// --- Credits page ---------------------------------------------------------------------------
inline constexpr int kCreditsSourceXPx = 8;  // the picture's first 8 columns are not shown
inline constexpr int kCreditsXPx = 73;
inline constexpr int kCreditsYPx = 129;
inline constexpr KRect kWebLinkHotSpot = {161, 315, 343, 399};  // strict
inline constexpr KRect kMailLinkHotSpot = {80, 190, 260, 227};  // strict

// The maker's addresses, until the game has a home of its own.
inline constexpr const char* kMakerWebAddress = "https://zirp.example.org/";
inline constexpr const char* kMakerMailLink = "mailto:hello@zirp.example.org?subject=from zirp game";
