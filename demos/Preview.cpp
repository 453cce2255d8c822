// Draws each screen of the game with the kit from the generated art, at the
// rectangles of the layout tables, and writes them as PNG files for a person to
// look at:  zirp_preview [output folder]
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "board/ButtonBarLayout.h"
#include "board/OverlayLayout.h"
#include "kit/KBitmapFont.h"
#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "kit/KSystem.h"
#include "kit/platform/headless/Headless.h"
#include "play/GlyphTables.h"
#include "common/PlayLayout.h"
#include "shell/MenuLayout.h"

namespace {

// Set once, at the start of main before anything is drawn. Save puts it in front of every picture
// name and adds the slash itself.
std::string outDir;

// Never returns null: a picture that fails to load is reported on stderr and its object is still
// handed back, so callers use the result without a check.
std::unique_ptr<KGraphic> Load(const char* name) {
    auto g = std::make_unique<KGraphic>();
    if (!g->LoadPicture(KSystem::MakePath(name), true, false, true))
        std::fprintf(stderr, "preview: cannot load %s\n", name);
    return g;
}

// Writes the frame as it stands, so it has to come after the last draw of a screen. The name
// carries no folder or extension: "play" becomes play.png inside outDir.
void Save(const char* name) {
    std::string path = outDir + "/" + name + ".png";
    if (!Headless::SaveFramePng(path.c_str())) std::fprintf(stderr, "preview: cannot write %s\n", path.c_str());
}

void BlitWhole(KGraphic& g, int x, int y) { g.BlitAlpha(0, 0, g.GetWidth(), g.GetHeight(), x, y); }
// Blit takes the source as two corners, not as a corner and a size, so the rectangle's edges go in
// unchanged.
void BlitRect(KGraphic& g, const KRect& r, int x, int y) {
    g.Blit(float(r.x1), float(r.y1), float(r.x2), float(r.y2), x, y);
}
// The lit copy of an item lies in the same picture, offset rows below the plain one, and screen
// coordinates serve as picture coordinates. A rectangle whose y1 is 100 is read from row 100 +
// offset and drawn at row 100.
void BlitLit(KGraphic& g, const KRect& screen, int offset) {
    g.Blit(float(screen.x1), float(screen.y1 + offset), float(screen.x2), float(screen.y2 + offset), screen.x1,
           screen.y1);
}

// The pictures and the font load while a Menu is being constructed, through KSystem::MakePath, so
// main finds the program folder and creates the window before it calls MenuScreens.
struct Menu {
    std::unique_ptr<KGraphic> sheet = Load("data\\menu.tga");
    std::unique_ptr<KGraphic> credits = Load("data\\credits.tga");
    std::unique_ptr<KGraphic> cursor = Load("data\\mouse.tga");
    KBitmapFont font{KSystem::MakePath("data\\highscalp.tga"), kMenuAlphabetGlyphs};

    // Starts a new screen by covering the whole 640 x 480 frame, so it must come before any other
    // draw; whatever was drawn earlier would be painted over. A negative openItem leaves every
    // item unlit.
    void Base(int openItem) {
        KGraphic::SetView(0, 0, 0, 1, true);
        sheet->Blit(0, 0, 640, 480, 0, 0);
        if (openItem >= 0) BlitLit(*sheet, kMenuItems[openItem].rect, kLitOffsetPx);
    }
    // Shifts the picture so that its pixel (3, 3), not its corner, lands on the point given.
    void Cursor(int x, int y) { BlitWhole(*cursor, x - 3, y - 3); }
};

struct Play {
    std::unique_ptr<KGraphic> atlas = Load("data\\ingame.tga");
    std::unique_ptr<KGraphic> gems[7];
    std::unique_ptr<KGraphic> select = Load("data\\select.tga");
    std::unique_ptr<KGraphic> keyCursor = Load("data\\keycursor.tga");
    std::unique_ptr<KGraphic> overlays[5];
    std::unique_ptr<KGraphic> gameOver = Load("data\\gameover.tga");
    std::unique_ptr<KGraphic> nameEntry = Load("data\\entername.tga");
    std::unique_ptr<KGraphic> nameEntryRelaxed = Load("data\\enternamer.tga");
    std::unique_ptr<KGraphic> cursor = Load("data\\mouse.tga");
    KBitmapFont clock{KSystem::MakePath("data\\timenmb.tga"), kClockDigitGlyphs};
    KBitmapFont score{KSystem::MakePath("data\\numbers.tga"), kScoreDigitGlyphs};

    Play() {
        for (int k = 0; k < 7; ++k) {
            char name[64];
            // The zero is part of the format, so k = 0 gives gem01.tga and k = 6 gives gem07.tga;
            // the pattern holds for one-digit numbers.
            std::snprintf(name, sizeof name, "data\\gems\\default\\gem0%i.tga", k + 1);
            gems[k] = Load(name);
        }
        // The order must match the specials array in Board, which draws overlays[s] with the
        // placement of specials[s].
        const char* files[] = {"data\\bomb.tga", "data\\horiz.tga", "data\\verti.tga", "data\\xzap.tga",
                               "data\\question.tga"};
        for (int i = 0; i < 5; ++i) overlays[i] = Load(files[i]);
    }

    // A board with every gem kind and no run of three, a selected gem, a pulsing
    // gem and one gem with each special.
    void Board() {
        const SpecialKind specials[5] = {SpecialKind::Bomb, SpecialKind::Horizontal, SpecialKind::Vertical,
                                         SpecialKind::Cross, SpecialKind::Question};
        const int specialCells[5][2] = {{2, 1}, {7, 2}, {4, 5}, {9, 6}, {11, 3}};
        for (int c = 0; c < 12; ++c)
            for (int r = 0; r < 8; ++r) {
                // Cells are 42 pixels apart, starting at (71, 90). Column 5, row 3 lands at (281,
                // 216), and the last cell, column 11, row 7, at (533, 384).
                int x = 71 + 42 * c, y = 90 + 42 * r;
                // Drawn before the gem so that the gem lies on top of it.
                if (c == 5 && r == 3) BlitWhole(*select, x - 1, y - 1);
                // A step right changes the kind by 3 and a step down by 2, modulo 7, so no two
                // touching cells in a row or column match. The top row starts 0, 3, 6, 2, 5, 1, 4,
                // which already shows all seven kinds.
                KGraphic& g = *gems[(c * 3 + r * 2) % 7];
                if (c == 1 && r == 6)
                    g.BlitTransformed(0, 0, g.GetWidth(), g.GetHeight(), x, y, 0, 1.12f, 1.0f);
                else
                    g.BlitAlpha(0, 0, g.GetWidth(), g.GetHeight(), x, y);
                for (int s = 0; s < 5; ++s)
                    if (specialCells[s][0] == c && specialCells[s][1] == r) {
                        KGraphic& o = *overlays[s];
                        const OverlayPlacement& place = PlacementOf(specials[s]);
                        // Comes after the gem of the same cell so that it lies over it, at full
                        // scale and half opacity.
                        o.BlitTransformed(0, 0, o.GetWidth(), o.GetHeight(), x + place.dx, y + place.dy, 0, 1.0f, 0.5f);
                    }
            }
    }
    void Status(int mode, const char* clockText, const char* scoreText) {
        score.DrawText(scoreText, kScoreXPx, kScoreYPx);
        clock.DrawText(clockText, kClockXPx, kClockYPx);
        const ModeCaption& cap = kModeCaptions[mode];
        atlas->BlitAlpha(float(cap.atlasRect.x1), float(cap.atlasRect.y1), float(cap.atlasRect.x2),
                         float(cap.atlasRect.y2), cap.x, cap.y);
    }
    void Background() {
        KGraphic::SetView(0, 0, 0, 1, true);
        atlas->Blit(0, 0, atlas->GetWidth(), atlas->GetHeight(), 0, 0);
    }
    // Centres the picture across the 640 columns and within the 357 rows that start at y = 77: one
    // of 300 x 157 goes to (170, 177). The fade is both scale and opacity, so 0.5 draws it at half
    // size and half opaque.
    void Overlay(KGraphic& g, float fade) {
        int x = int((640 - g.GetWidth()) * 0.5f), y = int((357 - g.GetHeight()) * 0.5f + 77);
        g.BlitTransformed(0, 0, g.GetWidth(), g.GetHeight(), x, y, 0, fade, fade);
    }
    void Cursor(int x, int y) { BlitWhole(*cursor, x - 3, y - 3); }
};

// Each picture begins with Base, which wipes out the one before, and draws the pointer last so
// that nothing covers it.
void MenuScreens() {
    Menu m;
    // setup page, with the "five minutes" mode and "normal" difficulty chosen
    m.Base(0);
    m.sheet->Blit(float(kSetupPageSheetRect.x1), float(kSetupPageSheetRect.y1), float(kSetupPageSheetRect.x2),
                  float(kSetupPageSheetRect.y2), kSetupPageXPx, kSetupPageYPx);
    BlitRect(*m.sheet, kModeMarks[1].sheetRect, kModeMarks[1].x, kModeMarks[1].y);
    BlitRect(*m.sheet, kDifficultyMarks[1].sheetRect, kDifficultyMarks[1].x, kDifficultyMarks[1].y);
    m.Cursor(250, 210);
    Save("menu_setup");

    // the same with the pointer on the play button
    m.Base(0);
    m.sheet->Blit(float(kSetupPageSheetRect.x1), float(kSetupPageSheetRect.y1), float(kSetupPageSheetRect.x2),
                  float(kSetupPageSheetRect.y2), kSetupPageXPx, kSetupPageYPx);
    BlitRect(*m.sheet, kModeMarks[0].sheetRect, kModeMarks[0].x, kModeMarks[0].y);
    BlitRect(*m.sheet, kDifficultyMarks[2].sheetRect, kDifficultyMarks[2].x, kDifficultyMarks[2].y);
    BlitRect(*m.sheet, kPlayButtonLitSheetRect, kPlayButtonLitXPx, kPlayButtonLitYPx);
    // Base(0) has already lit item 0, so this picture shows two lit items.
    BlitLit(*m.sheet, kMenuItems[3].rect, kLitOffsetPx);
    m.Cursor(489, 362);
    Save("menu_play_hover");

    m.Base(1);
    BlitRect(*m.sheet, kPanelPage.sheetRect, kPanelPage.x, kPanelPage.y);
    m.Cursor(470, 176);
    Save("menu_panel");

    // options: volume 100 puts the knob at slider position 10; pointer on reset
    m.Base(2);
    BlitRect(*m.sheet, kOptionsPage.sheetRect, kOptionsPage.x, kOptionsPage.y);
    // The slider runs against the volume: 100 gives position 10, and 0 would give 110, further
    // down the screen.
    int sliderPos = 110 - 100;
    m.sheet->BlitAlpha(float(kKnobSheetRect.x1), float(kKnobSheetRect.y1), float(kKnobSheetRect.x2),
                       float(kKnobSheetRect.y2), kKnobXPx, sliderPos + kKnobYAbovePosPx);
    BlitRect(*m.sheet, kResetLit.sheetRect, kResetLit.x, kResetLit.y);
    m.Cursor(200, 160);
    Save("menu_options");

    // high scores of the million race, with a table
    m.Base(3);
    BlitRect(*m.sheet, kScoresPage.sheetRect, kScoresPage.x, kScoresPage.y);
    BlitRect(*m.sheet, kScoreTabs[2].litSheet, kScoreTabs[2].x, kScoreTabs[2].y);
    const char* names[9] = {"anna", "zirp team", "moonlight", "bo", "night owl", "", "kai 2", "jewel queen", "zz top"};
    const char* values[9] = {"02:37:12", "03:30:10", "04:21:37", "01:59:58", "02:10:00",
                             "00:00:59", "00:48:03", "01:02:30", "100:00:00"};
    // Three groups of three rows: steps of 23 or 24 pixels within a group and 35 between groups.
    const int nameY[9] = {151, 175, 198, 233, 257, 280, 315, 339, 362};
    for (int i = 0; i < 9; ++i) {
        m.font.DrawText(names[i], 110, nameY[i]);
        // Aligned on the right, so that "100:00:00" ends in the same column as the shorter times.
        m.font.DrawTextRight(values[i], 360, nameY[i] - 1);
    }
    m.Cursor(260, 127);
    Save("menu_scores");

    m.Base(4);
    m.credits->Blit(float(kCreditsSourceXPx), 0, m.credits->GetWidth(), m.credits->GetHeight(), kCreditsXPx,
                    kCreditsYPx);
    m.Cursor(250, 360);
    Save("menu_credits");
}

void PlayScreens() {
    Play p;
    p.Background();
    p.Board();
    BlitLit(*p.atlas, kBarButtons[1].rect, kLitOffsetPx);
    p.Status(0, "00:59", "12345");
    p.Cursor(223, 452);
    Save("play");

    // played from the keyboard: the cursor beside the picked gem, the pointer hidden
    p.Background();
    p.Board();
    // Column 6, row 3, just right of the selected gem that Board draws at column 5. The extra
    // pixel up and left matches the offset of the selection picture, giving (322, 215).
    BlitWhole(*p.keyCursor, 71 + 42 * 6 - 1, 90 + 42 * 3 - 1);
    p.Status(0, "00:41", "2040");
    Save("play_keyboard");

    p.Background();
    p.Board();
    p.Status(2, "03:07", "1000470");
    const KRect& b = kRedealBannerAtlasRect;
    // as the game shows it: 70 frames in, and at its strongest, 130 frames in, a quarter opaque
    p.atlas->BlitTransformed(float(b.x1), float(b.y1), float(b.x2), float(b.y2), kRedealBannerXPx, kRedealBannerYPx,
                             345, 0.7f, 0.14f);
    Save("play_banner_turning");
    // The whole screen is drawn again because the first banner is already in the frame and would
    // show behind the second.
    p.Background();
    p.Board();
    p.Status(2, "03:07", "1000470");
    // Both banners fit one progression by frame n: angle 275 + n, scale n / 100, opacity n / 500.
    // Frame 70 gives 345, 0.7 and 0.14; frame 130 gives 405, 1.3 and 0.26.
    p.atlas->BlitTransformed(float(b.x1), float(b.y1), float(b.x2), float(b.y2), kRedealBannerXPx, kRedealBannerYPx,
                             405, 1.3f, 0.26f);
    Save("play_banner");

    p.Background();
    // Board is not called here, so the panel appears without gems.
    BlitRect(*p.atlas, kPausePanelAtlasRect, kPausePanelXPx, kPausePanelYPx);
    p.Status(1, "04:12", "8805");
    p.Cursor(320, 300);
    Save("play_pause");

    p.Background();
    p.Board();
    p.Status(0, "00:00", "2315");
    p.Overlay(*p.gameOver, 1.0f);
    Save("play_gameover");
    p.Background();
    p.Board();
    p.Status(0, "00:00", "2315");
    p.Overlay(*p.gameOver, 0.5f);
    Save("play_gameover_fading_in");

    KBitmapFont menuFont(KSystem::MakePath("data\\highscalp.tga"), kMenuAlphabetGlyphs);
    for (int relaxed = 0; relaxed < 2; ++relaxed) {
        p.Background();
        p.Board();
        p.Status(relaxed ? 3 : 1, relaxed ? "21:45" : "00:00", "48210");
        p.Overlay(relaxed ? *p.nameEntryRelaxed : *p.nameEntry, 1.0f);
        const char* name = relaxed ? "night owl 7" : "anna zirp";
        menuFont.DrawText(name, kNameEntryXPx, kNameEntryYPx);
        int w = menuFont.GetTextWidth(name);
        // The text caret, a black bar 6 pixels wide and 9 high that follows the measured width of
        // the name: a name 80 pixels wide puts it from x = 313 to 319.
        KGraphic::FillRect(float(w + 233), float(kNameEntryYPx), float(w + 239), float(kNameEntryYPx + 9), 0, 0, 0, 1);
        Save(relaxed ? "play_nameentry_relaxed" : "play_nameentry");
    }
}

void Others() {
    KGraphic::SetView(0, 0, 0, 1, true);
    auto loading = Load("data\\loading.bmp");
    int w = int(loading->GetWidth()), h = int(loading->GetHeight());
    loading->Blit(0, 0, float(w), float(h), int((640 - w) * 0.5f), int((480 - h) * 0.5f));
    Save("loading");

    KGraphic::SetView(0, 0, 0, 1, true);
    auto face = Load("resources\\dialogface.bmp");
    auto parts = Load("resources\\dialogparts.bmp");
    face->Blit(0, 0, face->GetWidth(), face->GetHeight(), 20, 20);
    // the same face with "Ok" focused and the box checked, below it
    face->Blit(0, 0, face->GetWidth(), face->GetHeight(), 20, 250);
    // The parts sit in columns 184 pixels apart. The target is the second face's corner (20, 250)
    // plus the button's place within the face, (284, 172).
    parts->Blit(2 * 184, 32, 2 * 184 + 80, 32 + 28, 20 + 284, 250 + 172);
    parts->Blit(3 * 184, 64, 3 * 184 + 180, 64 + 28, 20 + 184, 250 + 118);
    Save("dialog");
}

}  // namespace

int main(int argc, char** argv) {
    outDir = argc > 1 ? argv[1] : ZIRP_PREVIEW_DIR;
    std::filesystem::create_directories(outDir);
    Headless::Reset();
    Headless::SetProgramFolder(ZIRP_TEST_BIN_DIR);
    // Must follow SetProgramFolder, which tells it where to look, and precede every Load, whose
    // paths are built by MakePath.
    KSystem::FindProgramFolder();
    KScreen* screen = new KScreen();
    if (!screen->CreateGameWindow(640, 480, 16, true, "Zirp")) {
        std::fprintf(stderr, "preview: no display\n");
        return 1;
    }
    KGraphic::SetTextureFiltering(true);
    MenuScreens();
    PlayScreens();
    Others();
    // Message boxes raised during the run are collected rather than shown. They are printed here,
    // and a single one makes the exit status 1 although the pictures have been written.
    for (const auto& box : Headless::MessageBoxes())
        std::fprintf(stderr, "preview: %s: %s\n", box.caption.c_str(), box.text.c_str());
    // The pictures and fonts are locals of the three functions above, so they are all gone before
    // the screen is.
    delete screen;
    std::printf("preview pictures written to %s\n", outDir.c_str());
    return Headless::MessageBoxes().empty() ? 0 : 1;
}
