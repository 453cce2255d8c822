// The menu sheet (plain screen, lit screen kLitOffsetPx lower, the pages beside
// them) and the credits picture.
#include <algorithm>
#include <cmath>
#include <string>

#include "shell/MenuLayout.h"
#include "common/ScreenSize.h"
#include "tools/artgen/Art.h"
#include "tools/artgen/Theme.h"

namespace {
const char* const kItemLabels[] = {"game setup", "how to play", "options", "high scores", "credits", "quit"};
const char* const kModeNames[] = {"one minute", "five minutes", "million", "relaxed"};
const char* const kModeLines[] = {"sixty seconds: score all you can", "five minutes for a grand score",
                                  "race past a million points", "no clock: play at your own pace"};
const char* const kDifficultyNames[] = {"easy", "normal", "hard"};
const char* const kTabLabels[] = {"1 min", "5 min", "million", "relaxed"};
const Rgba kGroupColors[] = {Hex(0x3fcf8e), Hex(0xffc45c), Hex(0xff5a6e)};

// The one card every page lies on. Its middle sits between the setup page's
// content (the marks to the row ends) and the high-score table's, which the
// game's fixed rectangles put 12 pixels apart; its foot as far under the lowest
// content (the difficulty marks, the score legend) as the gem string is from its top.
constexpr float kCardLeft = 61, kCardTop = 78, kCardRight = 397, kCardBottom = 432;
constexpr float kCardMiddle = (kCardLeft + kCardRight) * 0.5f;
constexpr int kItemTextInsetPx = 10;  // a lit item's pill reaches this far past its text on both sides
// The foot string's gems end above the lowest of the taller pages (the high-score page, to 424).
constexpr int kFootGemPx = 12, kFootGemTop = 411;

// The menu without the setup page's content: sky, logo, the page card, items, play button.
Canvas MenuBase(bool lit, bool gemString = true) {
    Canvas c(kScreenWidthPx, kScreenHeightPx);
    theme::NightSky(c, 0, 0, kScreenWidthPx, kScreenHeightPx, 4321);
    theme::Logo(c, 492, 62, 58);
    DrawText(c, "a jewel puzzle", 492, 112, theme::Body(12), Align::Center);
    theme::GlassCard(c, kCardLeft, kCardTop, kCardRight, kCardBottom, 16, 0.8f);
    // a string of gems along the card's top, above every page, and a smaller one along
    // its foot, under the pages that end short of it (setup, options); the taller pages
    // cover it
    if (gemString) {
        for (int k = 0; k < kGemKindCount; ++k) c.Draw(MakeGem(k, 16), int(kCardMiddle - 8 - 3 * 22 + k * 22), 88);
        for (int k = 0; k < kGemKindCount; ++k)
            c.Draw(MakeGem(kGemKindCount - 1 - k, kFootGemPx), int(kCardMiddle - 6 - 3 * 18 + k * 18), kFootGemTop);
    }
    for (int i = 0; i < 6; ++i) {
        const KRect& r = kMenuItems[i].rect;
        float cy = (r.y1 + r.y2 + 1) * 0.5f;
        const float textLeft = float(r.x1 + kItemTextInsetPx);
        if (lit) {
            // the pill hugs its text, however wide the item's rectangle is
            const float right = std::min(float(r.x2 + 1), textLeft + TextMask(kItemLabels[i], 15).w + kItemTextInsetPx);
            FillRoundRect(c, float(r.x1), float(r.y1), right, float(r.y2 + 1), (r.Height() + 1) * 0.5f,
                          VerticalGradient(float(r.y1), float(r.y2), Hex(0xa98cff, 0.45f), Hex(0x6a3fd0, 0.35f)));
            StrokeRoundRect(c, r.x1 + 0.5f, r.y1 + 0.5f, right - 0.5f, r.y2 + 0.5f, r.Height() * 0.5f, 1.0f,
                            WithAlpha(theme::kWarm, 0.8f));
        }
        DrawText(c, kItemLabels[i], textLeft, cy, lit ? theme::Lit(15, 2) : theme::Plain(15), Align::Left);
    }
    // the play button: a round jewel with a triangle over its label
    const KRect& disc = kPlayButtonRects[0];
    const KRect& band = kPlayButtonRects[1];
    float cx = (disc.x1 + disc.x2 + 1) * 0.5f, cy = (disc.y1 + disc.y2 + 1) * 0.5f, rad = 17.5f;
    if (lit) {
        Mask g = MaskOfShape(int(cx - 30), int(cy - 30), int(cx + 30), int(cy + 30),
                             [=](float x, float y) { return CoverOf(SdCircle(x, y, cx, cy, rad)); });
        DrawMask(c, Blurred(g, 3), Solid(WithAlpha(theme::kWarm, 0.8f)));
    }
    FillCircle(
        c, cx, cy, rad,
        VerticalGradient(cy - rad, cy + rad, lit ? Hex(0xffe08a) : Hex(0xb58cff), lit ? Hex(0xff8a3d) : Hex(0x5a2fc0)));
    FillCircle(c, cx, cy - 2, rad - 4, VerticalGradient(cy - rad, cy + rad, Hex(0xffffff, 0.35f), Hex(0xffffff, 0.0f)));
    Mask ring =
        MaskOfShape(int(cx - rad) - 2, int(cy - rad) - 2, int(cx + rad) + 3, int(cy + rad) + 3,
                    [=](float x, float y) { return CoverOf(std::fabs(SdCircle(x, y, cx, cy, rad - 0.5f)) - 0.7f); });
    DrawMask(c, ring, Solid(lit ? Hex(0xfff4d6) : Hex(0xe0d6ff, 0.8f)));
    std::vector<Vec2> tri = {{cx - 5.5f, cy - 9}, {cx - 5.5f, cy + 9}, {cx + 9.5f, cy}};
    Mask t = MaskOfShape(int(cx - 12), int(cy - 12), int(cx + 13), int(cy + 13),
                         [&](float x, float y) { return CoverOf(SdPolygon(x, y, tri)); });
    DrawMask(c, Dilated(t, 1), Solid(Hex(0x2a0f55, 0.8f)));
    DrawMask(c, t, Solid(Hex(0xffffff)));
    DrawText(c, "play", (band.x1 + band.x2 + 1) * 0.5f, (band.y1 + band.y2 + 1) * 0.5f + 1,
             lit ? theme::Lit(15, 2) : theme::Heading(15), Align::Center);
    return c;
}

// The setup page's mode rows and difficulty boxes; plain is the same, dimmed.
Canvas SetupContent(bool lit) {
    Canvas c(kScreenWidthPx, kScreenHeightPx);
    for (int m = 0; m < 4; ++m) {
        const KRect& r = kModeRows[m];
        float top = float(r.y1), bottom = float(r.y2 + 1);
        // to the setup picture's right end, so the content stands as far in from the card's sides as it can
        const float right = float(kSetupPageSheetRect.x2 - kSetupPageSheetRect.x1 + kSetupPageXPx) - 1;
        // inside the row's rectangle (ModeRowArt), on the difficulty row's middle
        const float left = float(ModeRowArt(m).x1);
        FillRoundRect(c, left, top + 1, right, bottom - 1, 10,
                      VerticalGradient(top, bottom, Hex(0x8f7fff, 0.16f), Hex(0x5a46c8, 0.10f)));
        StrokeRoundRect(c, left + 0.5f, top + 1.5f, right - 0.5f, bottom - 1.5f, 9, 1.0f, Hex(0xcfc6ff, 0.3f));
        c.Draw(MakeGem(m == 0   ? 0
                       : m == 1 ? 2
                       : m == 2 ? 3
                                : 4,
                       28),
               int(right) - 34, int(top + (bottom - top) * 0.5f - 14));
        DrawText(c, kModeNames[m], left + 9, top + 13, lit ? theme::Heading(15) : theme::Plain(15));
        DrawText(c, kModeLines[m], left + 9, top + 29, theme::Body(9.5f));
    }
    const float rowMiddle = (DifficultyPillArt(0).x1 + DifficultyPillArt(2).x2 + 1) * 0.5f;
    DrawText(c, "difficulty", rowMiddle, 347, theme::Body(10), Align::Center);
    // The options page ends above the difficulty boxes, so their plain form would
    // peek out under it: only the open setup page shows them.
    if (!lit) return c;
    for (int d = 0; d < 3; ++d) {
        // the outer pills stand left of their boxes (DifficultyPillArt); the middle one stays on its mark
        const KRect pill = DifficultyPillArt(d);
        theme::PillButton(c, float(pill.x1), float(pill.y1), float(pill.x2 + 1), float(pill.y2 + 1), kDifficultyNames[d],
                          12, false);
    }
    return c;
}

// A chosen-mark shape: a tight warm glow, a dark rim, a warm fill from top to bottom.
void WarmMark(Canvas& c, const Mask& shape, float top, float bottom) {
    DrawMask(c, Blurred(shape, 1), Solid(WithAlpha(theme::kWarm, 0.6f)));
    DrawMask(c, Dilated(shape, 1), Solid(Hex(0x2a0f55, 0.9f)));
    DrawMask(c, shape, VerticalGradient(top, bottom, Hex(0xfff4d6), Hex(0xff9a3d)));
}

// Marks left of the mode rows and under the difficulty boxes. A plain mark is a
// faint ring; the chosen row's mark is a bold warm arrow pointing into the row,
// and the chosen box's a warm caret against its foot.
void DrawMarks(Canvas& c, bool lit) {
    for (const SheetMark& m : kModeMarks) {
        const float right = float(m.x + m.sheetRect.Width()) - 1, cy = m.y + m.sheetRect.Height() * 0.5f;
        if (lit) {
            std::vector<Vec2> arrow = {{right - 16, cy - 7.5f}, {right, cy}, {right - 16, cy + 7.5f}, {right - 11, cy}};
            Mask shape = MaskOfShape(m.x, m.y, m.x + 20, m.y + 20,
                                     [&](float x, float y) { return CoverOf(SdPolygon(x, y, arrow)); });
            WarmMark(c, shape, cy - 7, cy + 7);
        } else {
            const float cx = right - 7;
            Mask ring = MaskOfShape(m.x, m.y, m.x + 20, m.y + 20, [=](float x, float y) {
                return CoverOf(std::fabs(SdCircle(x, y, cx, cy, 4.5f)) - 0.7f);
            });
            DrawMask(c, ring, Solid(Hex(0xcfc6ff, 0.5f)));
        }
    }
    if (!lit) return;  // the difficulty marks hide with the plain difficulty boxes
    for (const SheetMark& m : kDifficultyMarks) {
        float cx = m.x + m.sheetRect.Width() * 0.5f, top = m.y + 1.0f;
        std::vector<Vec2> caret = {{cx, top}, {cx + 9, top + 12}, {cx, top + 8.5f}, {cx - 9, top + 12}};
        Mask shape = MaskOfShape(m.x - 2, m.y, m.x + 24, m.y + 17,
                                 [&](float x, float y) { return CoverOf(SdPolygon(x, y, caret)); });
        WarmMark(c, shape, top, top + 12);
    }
}

// A page is the part of the menu card it covers: it lies on that card, not in a
// second frame of its own.
Canvas PageBase(const Canvas& base, int x, int y, int w, int h) { return base.Crop(x, y, w, h); }

Canvas PanelPage(const Canvas& base) {
    const SheetMark& pg = kPanelPage;
    int w = pg.sheetRect.Width() + 1, h = pg.sheetRect.Height() + 1;
    Canvas p = PageBase(base, pg.x, pg.y, w, h);
    const float mid = kCardMiddle - pg.x, left = kCardLeft + 20 - pg.x;
    DrawText(p, "how to play", mid, 22, theme::Heading(20), Align::Center);
    const char* rules[] = {
        "swap two neighbouring gems to line up three or",     "more of a kind: the lines vanish, the gems above",
        "fall, and every cascade scores again. a run of",     "three scores 5, four 40, five 320, six 640.",
        "a hint costs 50 points (5000 in the million race);", "a board without moves is dealt anew, +1000."};
    for (int i = 0; i < 6; ++i) DrawText(p, rules[i], left, 48.0f + i * 14, theme::Body(10.5f));
    DrawText(p, "special gems", mid, 140, theme::Plain(12), Align::Center);
    const char* names[kOverlayCount] = {"bomb", "row zapper", "column zapper", "cross", "question"};
    const char* effects[kOverlayCount] = {"clears its 3 x 3 block", "clears its whole row", "clears its column",
                                          "its row and column", "a surprise special"};
    // two columns, the last gem alone in the middle of the third row
    for (int i = 0; i < kOverlayCount; ++i) {
        const float half = (kCardRight - kCardLeft - 40) * 0.5f;
        float x = i == 4 ? mid - half * 0.5f : left + (i % 2) * half;
        int y = 152 + (i / 2) * 48;
        p.Draw(MakeLegendGem(Overlay(i)), int(x), y);
        DrawText(p, names[i], x + 48, y + 14.0f, theme::Plain(11));
        DrawText(p, effects[i], x + 48, y + 29.0f, theme::Body(9.5f));
    }
    DrawText(p, "F1 new game   P pause   H hint   Esc leave", mid, 309, theme::Lit(11), Align::Center);
    DrawText(p, "arrows move the cursor, space picks; or drag a gem", mid, 326, theme::Body(10), Align::Center);
    return p;
}

// Everything on the page stands on the reset button's middle, the one wide control
// the game fixes here: the title over it, the volume heading under it, and the
// slider's labels and help either side of the slider, their ink as far left of that
// middle as right of it.
Canvas OptionsPage(const Canvas& base, bool resetLit) {
    const SheetMark& pg = kOptionsPage;
    int w = pg.sheetRect.Width() + 1, h = pg.sheetRect.Height() + 1;
    Canvas p = PageBase(base, pg.x, pg.y, w, h);
    const SheetMark& rl = kResetLit;
    const float bl = float(rl.x - pg.x), bt = float(rl.y - pg.y);
    const float axis = bl + rl.sheetRect.Width() * 0.5f;
    DrawText(p, "options", axis, 24, theme::Heading(20), Align::Center);
    theme::PillButton(p, bl, bt, bl + rl.sheetRect.Width(), bt + rl.sheetRect.Height(), "reset high scores", 13,
                      resetLit);
    // the volume slider's groove, centred under the knob's path
    float gx = kKnobXPx + (kKnobSheetRect.Width()) * 0.5f - pg.x;
    float gt = float(kSliderTopYPx - pg.y) - 4, gb = float(kSliderTopYPx + kSliderMaxPos - pg.y) + 4;
    // the heading halfway between the reset button and the groove
    DrawText(p, "volume", axis, (bt + rl.sheetRect.Height() + gt) * 0.5f, theme::Plain(13), Align::Center);
    // a neutral groove: a fill level that did not follow the knob would misread as the volume
    FillRoundRect(p, gx - 4, gt, gx + 4, gb, 4, Solid(Hex(0x140a38, 0.7f)));
    StrokeRoundRect(p, gx - 4.5f, gt - 0.5f, gx + 4.5f, gb + 0.5f, 4.5f, 1.0f, Hex(0xcfc6ff, 0.6f));
    for (int k = 0; k <= 10; ++k) {
        float y = gt + 4 + k * (gb - gt - 8) / 10;
        StrokeLine(p, {gx - 8, y}, {gx - (k % 5 == 0 ? 15.0f : 12.0f), y}, 1.0f, Hex(0xcfc6ff, 0.5f));
    }
    const float labelRight = gx - 20;
    DrawText(p, "loud", labelRight, gt + 5, theme::Body(10), Align::Right);
    DrawText(p, "quiet", labelRight, gb - 5, theme::Body(10), Align::Right);
    const float inkLeft = labelRight - float(std::max(TextMask("loud", 10).w, TextMask("quiet", 10).w));
    const char* help[] = {"drag the knob:", "up for louder,", "down for softer"};
    int helpWidth = 0;
    for (const char* line : help) helpWidth = std::max(helpWidth, TextMask(line, 10).w);
    const float helpLeft = std::max(gx + 14, 2 * axis - inkLeft - float(helpWidth));
    for (int i = 0; i < 3; ++i) DrawText(p, help[i], helpLeft, (gt + gb) * 0.5f - 15 + i * 15.0f, theme::Body(10));
    return p;
}

Canvas Knob() {
    Canvas c(kKnobSheetRect.Width(), kKnobSheetRect.Height());
    float cx = c.Width() * 0.5f, cy = c.Height() * 0.5f;
    FillCircle(c, cx, cy + 0.5f, 7, Solid(Hex(0x000000, 0.4f)));
    FillCircle(c, cx, cy, 6.5f, VerticalGradient(cy - 7, cy + 7, Hex(0xfff4d6), Hex(0xff8a3d)));
    Mask ring = MaskOfShape(0, 0, c.Width(), c.Height(),
                            [=](float x, float y) { return CoverOf(std::fabs(SdCircle(x, y, cx, cy, 6.5f)) - 0.5f); });
    DrawMask(c, ring, Solid(Hex(0x6a2a10)));
    FillCircle(c, cx - 2, cy - 2, 1.8f, Solid(Hex(0xffffff, 0.9f)));
    return c;
}

Canvas ScoresPage(const Canvas& base, bool tabsLit) {
    const SheetMark& pg = kScoresPage;
    int w = pg.sheetRect.Width() + 1, h = pg.sheetRect.Height() + 1;
    Canvas p = base.Crop(pg.x, pg.y, w, h);
    for (int t = 0; t < 4; ++t) {
        const ScoreTab& tab = kScoreTabs[t];
        float l = float(tab.rect.x1 - pg.x), r = float(tab.rect.x2 + 1 - pg.x);
        float top = float(tabsLit ? tab.y - pg.y + 1 : tab.rect.y1 - pg.y), b = float(tab.rect.y2 + 1 - pg.y);
        // The lit tab is warm with dark ink: a light label with a warm glow smears on a lilac ground.
        FillRoundRect(p, l + 1, top, r - 1, b + 6, 7,
                      VerticalGradient(top, b, tabsLit ? Hex(0xffe3a0) : Hex(0x4a3ca8, 0.96f),
                                       tabsLit ? Hex(0xffa54a) : Hex(0x2e2378, 0.96f)));
        StrokeRoundRect(p, l + 1.5f, top + 0.5f, r - 1.5f, b + 6, 7, 1.0f,
                        tabsLit ? Hex(0xfff4d6) : Hex(0xcfc6ff, 0.5f));
        TextStyle label = theme::Plain(11);
        if (tabsLit) {
            label.top = label.bottom = Hex(0x2a0f55);
            label.shadow = Hex(0xffffff, 0.35f);
        }
        DrawText(p, kTabLabels[t], (l + r) * 0.5f, (top + b) * 0.5f + 1, label, Align::Center);
    }
    // the light table under the dark menu alphabet, as much room right of the
    // values as left of the names; as much room under the last row's digits as
    // above the first row
    float fl = 100.0f - pg.x, ft = 142.0f - pg.y, fr = 370.0f - pg.x, fb = 380.0f - pg.y;
    theme::FrostPanel(p, fl, ft, fr, fb, 8);
    const float groupTop[] = {146, 228, 310}, groupBottom[] = {212, 294, 376};
    for (int g = 0; g < 3; ++g) {
        FillRoundRect(p, fl + 3, groupTop[g] - pg.y, fl + 6, groupBottom[g] - pg.y, 1.5f, Solid(kGroupColors[g]));
        if (g > 0)
            StrokeLine(p, {fl + 10, groupTop[g] - 6.0f - pg.y}, {fr - 8, groupTop[g] - 6.0f - pg.y}, 1.0f,
                       Hex(0x241552, 0.25f));
    }
    // the legend centred under the table
    const float dotToText = 8, gap = 30;
    float legendWidth = 0;
    for (int g = 0; g < 3; ++g) legendWidth += 4 + dotToText + TextMask(kDifficultyNames[g], 11).w + (g < 2 ? gap : 0);
    float ly = fb + 17;
    float lx = (fl + fr) * 0.5f - legendWidth * 0.5f + 4;
    for (int g = 0; g < 3; ++g) {
        FillCircle(p, lx, ly, 4, Solid(kGroupColors[g]));
        lx += 4 + dotToText + DrawText(p, kDifficultyNames[g], lx + dotToText, ly, theme::Body(11)) + gap;
    }
    return p;
}

std::string MailAddress() {
    std::string s = kMakerMailLink;
    size_t a = s.find(':') + 1, q = s.find('?');
    return s.substr(a, q == std::string::npos ? std::string::npos : q - a);
}

std::string WebHost() {
    std::string s = kMakerWebAddress;
    size_t a = s.find("//");
    s = a == std::string::npos ? s : s.substr(a + 2);
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

void Underlined(Canvas& c, const std::string& text, float x, float cy, float size, Align align) {
    TextStyle s = theme::Body(size);
    s.top = s.bottom = theme::kLink;
    int w = DrawText(c, text, x, cy, s, align);
    float l = align == Align::Center ? x - w * 0.5f : x;
    StrokeLine(c, {l, cy + size * 0.55f}, {l + w, cy + size * 0.55f}, 1.0f, WithAlpha(theme::kLink, 0.8f));
}
}  // namespace

Canvas MakeMenuSheet() {
    Canvas sheet(1024, 1024);
    Canvas plain = MenuBase(false);
    Canvas base = MenuBase(false, false);  // what the pages lie on
    plain.Draw(SetupContent(false), 0, 0, 0.45f);
    DrawMarks(plain, false);
    Canvas lit = MenuBase(true);
    lit.Draw(SetupContent(true), 0, 0);
    DrawMarks(lit, true);
    sheet.CopyFrom(plain, 0, 0);
    sheet.CopyFrom(lit, 0, kLitOffsetPx);

    sheet.CopyFrom(PanelPage(base), kPanelPage.sheetRect.x1, kPanelPage.sheetRect.y1);
    sheet.CopyFrom(OptionsPage(base, false), kOptionsPage.sheetRect.x1, kOptionsPage.sheetRect.y1);
    Canvas optionsLit = OptionsPage(base, true);
    sheet.CopyFrom(optionsLit, kResetLit.x - kOptionsPage.x, kResetLit.y - kOptionsPage.y, kResetLit.sheetRect.Width(),
                   kResetLit.sheetRect.Height(), kResetLit.sheetRect.x1, kResetLit.sheetRect.y1);
    sheet.CopyFrom(Knob(), kKnobSheetRect.x1, kKnobSheetRect.y1);

    sheet.CopyFrom(ScoresPage(base, false), kScoresPage.sheetRect.x1, kScoresPage.sheetRect.y1);
    Canvas scoresLit = ScoresPage(base, true);
    for (const ScoreTab& t : kScoreTabs)
        sheet.CopyFrom(scoresLit, t.x - kScoresPage.x, t.y - kScoresPage.y, t.litSheet.Width(), t.litSheet.Height(),
                       t.litSheet.x1, t.litSheet.y1);
    return sheet;
}

Canvas MakeCredits() {
    // Picture column px is shown at screen x px - kCreditsSourceXPx + kCreditsXPx.
    const int w = 338, h = 296;
    const int sx = kCreditsXPx - kCreditsSourceXPx, sy = kCreditsYPx;
    Canvas c = MenuBase(false, false).Crop(sx, sy, w, h);
    // the page lies on the menu card, its heading and lines on the card's middle
    float mid = kCardMiddle - sx;
    DrawText(c, "credits", mid, 26, theme::Heading(20), Align::Center);

    // mail link
    KRect mail = {kMailLinkHotSpot.x1 - sx, kMailLinkHotSpot.y1 - sy, kMailLinkHotSpot.x2 - sx,
                  kMailLinkHotSpot.y2 - sy};
    FillRoundRect(c, mail.x1 + 1.0f, mail.y1 + 1.0f, float(mail.x2), float(mail.y2), 8, Solid(Hex(0x8fd3ff, 0.10f)));
    StrokeRoundRect(c, mail.x1 + 1.5f, mail.y1 + 1.5f, mail.x2 - 0.5f, mail.y2 - 0.5f, 8, 1.0f,
                    WithAlpha(theme::kLink, 0.6f));
    float ex = mail.x1 + 8.0f, ey = mail.y1 + 9.0f;
    FillRoundRect(c, ex, ey, ex + 24, ey + 17, 2.5f, Solid(Hex(0xe8f6ff)));
    StrokeLine(c, {ex + 1, ey + 1.5f}, {ex + 12, ey + 10}, 1.3f, Hex(0x2a5f9e));
    StrokeLine(c, {ex + 23, ey + 1.5f}, {ex + 12, ey + 10}, 1.3f, Hex(0x2a5f9e));
    TextStyle linkHead = theme::Plain(12);
    linkHead.top = Hex(0xffffff);
    linkHead.bottom = theme::kLink;
    DrawText(c, "write to us", ex + 32, mail.y1 + 12.0f, linkHead);
    Underlined(c, MailAddress(), ex + 32, mail.y1 + 27.0f, 9.5f, Align::Left);

    const char* lines[] = {"Zirp: pictures, sounds, code", "and puzzles, all made by", "the zirp team.",
                           "thank you for playing!"};
    for (int i = 0; i < 4; ++i)
        DrawText(c, lines[i], mid, 118.0f + i * 16, i == 3 ? theme::Lit(12) : theme::Body(11.5f), Align::Center);

    // web link
    KRect web = {kWebLinkHotSpot.x1 - sx, kWebLinkHotSpot.y1 - sy, kWebLinkHotSpot.x2 - sx, kWebLinkHotSpot.y2 - sy};
    FillRoundRect(c, web.x1 + 1.0f, web.y1 + 1.0f, float(web.x2), float(web.y2), 10, Solid(Hex(0x8fd3ff, 0.10f)));
    StrokeRoundRect(c, web.x1 + 1.5f, web.y1 + 1.5f, web.x2 - 0.5f, web.y2 - 0.5f, 10, 1.0f,
                    WithAlpha(theme::kLink, 0.6f));
    float gx = (web.x1 + web.x2) * 0.5f, gy = web.y1 + 24.0f, gr = 13;
    FillCircle(c, gx, gy, gr, VerticalGradient(gy - gr, gy + gr, Hex(0x8fd3ff), Hex(0x2a6fc9)));
    Mask lines2 =
        MaskOfShape(int(gx - gr) - 1, int(gy - gr) - 1, int(gx + gr) + 2, int(gy + gr) + 2, [=](float x, float y) {
            float d = std::fabs(SdCircle(x, y, gx, gy, gr - 0.5f)) - 0.6f;
            d = std::min(d, std::fabs(y - gy) - 0.5f);
            d = std::min(d, std::fabs(x - gx) - 0.5f);
            float ex2 = (x - gx) / (gr * 0.5f), ey2 = (y - gy) / gr;
            d = std::min(d, (std::fabs(std::sqrt(ex2 * ex2 + ey2 * ey2) - 1.0f) * gr * 0.5f) - 0.5f);
            return SdCircle(x, y, gx, gy, gr) < 0 ? CoverOf(d) : 0.0f;
        });
    DrawMask(c, lines2, Solid(Hex(0xffffff, 0.75f)));
    DrawText(c, "visit our web page", gx, web.y1 + 52.0f, linkHead, Align::Center);
    Underlined(c, WebHost(), gx, web.y1 + 68.0f, 10, Align::Center);

    // The two link boxes stand where the game answers clicks, one left of the
    // middle and one right of it; a trio of gems in the free side of each row
    // balances them about the middle.
    const auto trio = [&](float centreX, float centreY, int firstKind) {
        for (int k = 0; k < 3; ++k)
            c.Draw(MakeGem((firstKind + 2 * k) % kGemKindCount, 24), int(centreX + (k - 1) * 30 - 12),
                   int(centreY - 12));
    };
    trio((mail.x2 + (kCardRight - sx)) * 0.5f, (mail.y1 + mail.y2) * 0.5f, 0);
    trio(((kCardLeft - sx) + web.x1) * 0.5f, (web.y1 + web.y2) * 0.5f, 1);
    return c;
}
