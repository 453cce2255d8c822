// The play screen's atlas (background, lit buttons, pause panel, mode captions,
// re-deal banner), the game-over and name-entry overlays and the loading picture.
#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/ButtonBarLayout.h"
#include "common/PlayLayout.h"
#include "common/ScreenSize.h"
#include "tools/artgen/Art.h"
#include "tools/artgen/Theme.h"

namespace {
const char* const kBarLabels[] = {"new game", "hint", "leave"};
const char* const kCaptionLabels[kGameModeCount] = {"1 min", "5 min", "million", "relax"};

// The mode box is centred on the captions the game draws at their fixed spots.
constexpr float kModeBoxCentreX = 47;
constexpr float kClockBoxCentreX = 593;

// Where each bar button's pill is drawn inside its rectangle: the rectangles stand
// 29 and 17 pixels apart, so the hint and leave pills give up a little on the
// sides that face each other, and all three stand 29 pixels apart.
struct PillSpan {
    int trimLeft, trimRight;
};
constexpr PillSpan kBarPills[] = {{0, 0}, {0, 6}, {6, 0}};

Canvas PlayScreen(bool lit) {
    Canvas c(kScreenWidthPx, kScreenHeightPx);
    const theme::Area modeBox{kModeBoxCentreX - 42, 30, kModeBoxCentreX + 42, 60};
    const theme::Area clockBox{kClockBoxCentreX - 43, 30, kClockBoxCentreX + 43, 60};
    const theme::Area scoreBox{kScoreXPx - 8.0f, kScoreYPx - 6.0f, 634, kScoreYPx + 30.0f};
    // stars keep clear of the see-through boxes and the small labels over them
    theme::NightSky(c, 0, 0, kScreenWidthPx, kScreenHeightPx, 1234, 1.0f,
                    {modeBox,
                     clockBox,
                     scoreBox,
                     {modeBox.l, 12, modeBox.r, 30},
                     {clockBox.l, 12, clockBox.r, 30},
                     {kScoreXPx - 60.0f, scoreBox.t, scoreBox.l, scoreBox.b}});
    theme::Logo(c, 320, 42, 44);
    // mode caption and clock sit in two pills on the line y = 37
    theme::GlassCard(c, modeBox.l, modeBox.t, modeBox.r, modeBox.b, 12);
    theme::SkyLabel(c, "mode", kModeBoxCentreX, 21, 9, false, Align::Center);
    theme::GlassCard(c, clockBox.l, clockBox.t, clockBox.r, clockBox.b, 12);
    theme::SkyLabel(c, "time", kClockBoxCentreX, 21, 9, false, Align::Center);
    theme::BoardWell(c, kBoardLeftPx, kBoardTopPx, kBoardColumns, kBoardRows, kCellPitchPx);
    for (int i = 0; i < 3; ++i) {
        const KRect& r = kBarButtons[i].rect;
        theme::PillButton(c, float(r.x1 + kBarPills[i].trimLeft), float(r.y1), float(r.x2 + 1 - kBarPills[i].trimRight),
                          float(r.y2 + 1), kBarLabels[i], 12, lit);
    }
    theme::GlassCard(c, scoreBox.l, scoreBox.t, scoreBox.r, scoreBox.b, 14);
    theme::SkyLabel(c, "score", kScoreXPx - 14.0f, kScoreYPx + 12.0f, 12, false, Align::Right);
    return c;
}

Canvas PausePanel(const Canvas& screen) {
    const KRect& r = kPausePanelAtlasRect;
    Canvas p = screen.Crop(kPausePanelXPx, kPausePanelYPx, r.Width() + 1, r.Height() + 1);
    FillRoundRect(p, 0, 0, float(p.Width()), float(p.Height()), 8, Solid(Hex(0x070418, 0.78f)));
    float w = float(p.Width()), h = float(p.Height());
    theme::GlassCard(p, 40, 40, w - 40, h - 40, 20);
    theme::Logo(p, w * 0.5f, 92, 34);
    DrawText(p, "paused", w * 0.5f, 146, theme::Heading(38), Align::Center);
    DrawText(p, "the clock stands still", w * 0.5f, 190, theme::Body(14), Align::Center);
    DrawText(p, "press P to play on", w * 0.5f, 214, theme::Lit(16), Align::Center);
    for (int k = 0; k < kGemKindCount; ++k) p.Draw(MakeGem(k, 30), int(w * 0.5f - 3.5f * 36 + k * 36 + 3), 246);
    return p;
}

// The caption's text centred on the mode box, wherever in the box the game puts
// the caption's rectangle.
Canvas Caption(int mode) {
    const ModeCaption& cap = kModeCaptions[mode];
    const KRect& r = cap.atlasRect;
    Canvas c(r.Width(), r.Height());
    TextStyle s = theme::Plain(12);
    s.top = Hex(0xffffff);
    s.bottom = Hex(0xffe1a6);
    s.glow = Hex(0xb06cff, 0.7f);
    s.glowRadius = 2;
    const float centre = kModeBoxCentreX - cap.x;
    const float room = 2 * std::min(centre, r.Width() - centre) - 4;
    for (float size = 12; size > 7; size -= 0.5f) {
        s.size = size;
        if (TextMask(kCaptionLabels[mode], size).w <= room) break;
    }
    DrawText(c, kCaptionLabels[mode], centre, r.Height() * 0.5f, s, Align::Center);
    return c;
}

// The game shows the banner at a quarter of its opacity at most, turning over the
// busy board: so it carries its own near-black band, and the text is bold white
// inside a dark outline, the strongest contrast a faint picture can keep.
Canvas Banner() {
    const KRect& r = kRedealBannerAtlasRect;
    Canvas c(r.Width(), r.Height());
    float w = float(r.Width()), h = float(r.Height());
    FillRoundRect(c, 1, 1, w - 1, h - 1, h * 0.5f - 1, VerticalGradient(0, h, Hex(0x1a0b3d), Hex(0x05021a)));
    StrokeRoundRect(c, 2.5f, 2.5f, w - 2.5f, h - 2.5f, h * 0.5f - 2.5f, 2.4f, theme::kWarm);
    Mask ink = Dilated(TextMask("no moves left: new board +1000", 19), 1);  // bolder strokes than the face has
    ink.ox = int(std::lround((w - ink.w) * 0.5f));
    ink.oy = int(std::lround((h - ink.h) * 0.5f));
    DrawMask(c, Dilated(ink, 2), Solid(Hex(0x000000)));
    DrawMask(c, ink, VerticalGradient(float(ink.oy), float(ink.oy + ink.h), Hex(0xffffff), Hex(0xfff4d6)));
    return c;
}

// A dark card with a warm border, nearly opaque so its text reads over the gems.
void OverlayCard(Canvas& c) {
    float w = float(c.Width()), h = float(c.Height());
    Mask sh = MaskOfShape(0, 0, c.Width(), c.Height(),
                          [=](float x, float y) { return CoverOf(SdRoundRect(x, y, 8, 10, w - 8, h - 4, 20)); });
    DrawMask(c, Blurred(sh, 2), Solid(Hex(0x000000, 0.5f)));
    FillRoundRect(c, 6, 6, w - 6, h - 8, 20, VerticalGradient(6, h, Hex(0x2a1a72, 0.95f), Hex(0x140a3c, 0.95f)));
    FillShape(
        c, 6, 6, int(w - 6), int(h * 0.4f),
        [=](float x, float y) { return CoverOf(SdRoundRect(x, y, 8, 8, w - 8, h - 10, 18)); },
        VerticalGradient(6, h * 0.4f, Hex(0xffffff, 0.12f), Hex(0xffffff, 0)));
    StrokeRoundRect(c, 7, 7, w - 7, h - 9, 19, 1.6f, WithAlpha(theme::kWarm, 0.9f));
}
}  // namespace

Canvas MakePlaySheet() {
    Canvas sheet(1024, 1024);
    Canvas plain = PlayScreen(false);
    Canvas lit = PlayScreen(true);
    sheet.CopyFrom(plain, 0, 0);
    for (const BarButton& b : kBarButtons)
        sheet.CopyFrom(lit, b.rect.x1, b.rect.y1, b.rect.Width() + 1, b.rect.Height() + 1, b.rect.x1,
                       b.rect.y1 + kLitOffsetPx);
    sheet.CopyFrom(PausePanel(plain), kPausePanelAtlasRect.x1, kPausePanelAtlasRect.y1);
    // captions and banner are each painted on a canvas the size of their rectangle, so nothing spills over
    for (int m = 0; m < kGameModeCount; ++m) {
        const KRect& r = kModeCaptions[m].atlasRect;
        sheet.CopyFrom(Caption(m), r.x1, r.y1);
    }
    sheet.CopyFrom(Banner(), kRedealBannerAtlasRect.x1, kRedealBannerAtlasRect.y1);
    return sheet;
}

Canvas MakeGameOver() {
    Canvas c(360, 190);
    OverlayCard(c);
    DrawText(c, "game over", 180, 62, theme::Heading(40), Align::Center);
    DrawText(c, "F1 or new game: play again", 180, 112, theme::Body(14), Align::Center);
    DrawText(c, "Esc or leave: back to the menu", 180, 138, theme::Body(14), Align::Center);
    return c;
}

Canvas MakeNameEntry(bool relaxed) {
    // Placed by the overlay rule, centred over the board, so the name typed at
    // (kNameEntryXPx, kNameEntryYPx) lands in the field below.
    Canvas c(400, 240);
    OverlayCard(c);
    const int ox = int((kScreenWidthPx - c.Width()) * 0.5f), oy = int((357 - c.Height()) * 0.5f + 77);
    const float fl = kNameEntryXPx - 8.0f - ox, ft = kNameEntryYPx - 6.0f - oy;
    // the wording spread over the card down to the field, which the typed name fixes
    DrawText(c, relaxed ? "a fine relaxed game" : "well played!", 200, ft - 113, theme::Heading(28), Align::Center);
    DrawText(c, relaxed ? "your score earns a place in the relaxed table" : "your result earns a place in the table",
             200, ft - 67, theme::Body(13), Align::Center);
    DrawText(c, "type your name, then press Enter", 200, ft - 39, theme::Lit(14), Align::Center);
    theme::FrostPanel(c, fl, ft, fl + 228, ft + 22, 6);
    DrawText(c, "name", fl - 8, ft + 11, theme::Plain(13), Align::Right);
    // as far under the field as the card's border is under this line
    DrawText(c, relaxed ? "Esc leaves without a name" : "Esc leaves without saving", 200, ft + 38, theme::Body(11),
             Align::Center);
    return c;
}

Canvas MakeLoading() {
    Canvas c(301, 141);  // odd width: rows of the file carry padding
    theme::NightSky(c, 0, 0, c.Width(), c.Height(), 77, 2.0f);
    StrokeRoundRect(c, 1.5f, 1.5f, c.Width() - 1.5f, c.Height() - 1.5f, 6, 1.0f, Hex(0xcfc6ff, 0.6f));
    theme::Logo(c, 150, 50, 50);
    DrawText(c, "polishing the gems...", 150, 98, theme::Body(13), Align::Center);
    for (int k = 0; k < kGemKindCount; ++k) c.Draw(MakeGem(k, 14), 150 - 56 + k * 16, 114);
    return c;
}
