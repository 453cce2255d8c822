// The generated pictures against the game's own layout tables: every rectangle
// the game cuts lies inside its picture and holds what is meant to be there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "board/ButtonBarLayout.h"
#include "board/OverlayLayout.h"
#include "play/GlyphTables.h"
#include "common/PlayLayout.h"
#include "shell/DialogLayout.h"
#include "shell/MenuLayout.h"
#include "tests/art/ArtFiles.h"

using namespace arttest;

namespace {

// Reads a picture once and keeps it for the whole test program. References stay valid because a
// std::map does not move its entries when others are added. A picture that came back not Ok() is
// cached like any other, so callers check it before they touch pixels.
const Picture& Sheet(const std::string& name) {
    static std::map<std::string, Picture> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        bool bmp = name.size() > 4 && name.substr(name.size() - 4) == ".bmp";
        std::string path = BinDir() + "/" + name;
        it = cache.emplace(name, bmp ? ReadBmp(path) : ReadTga(path)).first;
    }
    return it->second;
}

// The box of a picture's solid ink (alpha above the threshold), x2 and y2 exclusive.
KRect InkBox(const Picture& p, const KRect& within, int threshold) {
    // The box starts inside out, with x1 at the right edge and x2 at the left, so the first ink
    // pixel sets all four sides. With no ink it stays that way, which is why callers assert a
    // positive width.
    KRect box{within.x2, within.y2, within.x1, within.y1};
    for (int y = within.y1; y < within.y2; ++y)
        for (int x = within.x1; x < within.x2; ++x)
            if (p.At(x, y)[3] > threshold) {
                box.x1 = std::min(box.x1, x);
                box.y1 = std::min(box.y1, y);
                // The added one keeps the far edge exclusive: a single ink pixel at x 5 gives x1 5
                // and x2 6.
                box.x2 = std::max(box.x2, x + 1);
                box.y2 = std::max(box.y2, y + 1);
            }
    return box;
}

// The weights add up to one, so the result stays within 0..255, with white at 255. Alpha plays no
// part, so callers that care about it test it themselves.
double Luma(const uint8_t* c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }

// Lit forms and plain forms on the same sheet, screen rectangles inclusive.
KRect Source(const KRect& inclusive) { return {inclusive.x1, inclusive.y1, inclusive.x2, inclusive.y2}; }
// The rectangle of the given size with its top left corner at x, y. It finds the plain area that a
// lit form is drawn over.
KRect At(int x, int y, const KRect& size) { return {x, y, x + size.Width(), y + size.Height()}; }

// Selects the check a cut gets: Opaque demands full alpha on all its pixels, Blended only enough
// ink to be seen.
enum class Content { Opaque, Blended };
struct Cut {
    const char* file;
    const char* what;
    KRect rect;  // source rectangle as the game passes it
    Content content;
};

// Gathers the cuts from the layout constants and tables, so a rectangle changed there is tested at
// its new place, and a row added to one of the looped tables is picked up without an edit here.
std::vector<Cut> AllCuts() {
    std::vector<Cut> cuts = {
        {"data/menu.tga", "plain menu", {0, 0, 640, 480}, Content::Opaque},
        {"data/menu.tga", "lit play button", kPlayButtonLitSheetRect, Content::Opaque},
        {"data/menu.tga", "setup page", kSetupPageSheetRect, Content::Opaque},
        {"data/menu.tga", "panel page", kPanelPage.sheetRect, Content::Opaque},
        {"data/menu.tga", "options page", kOptionsPage.sheetRect, Content::Opaque},
        {"data/menu.tga", "volume knob", kKnobSheetRect, Content::Blended},
        {"data/menu.tga", "lit reset button", kResetLit.sheetRect, Content::Opaque},
        {"data/menu.tga", "high-score page", kScoresPage.sheetRect, Content::Opaque},
        {"data/ingame.tga", "play background", {0, 0, 640, 480}, Content::Opaque},
        {"data/ingame.tga", "pause panel", kPausePanelAtlasRect, Content::Opaque},
        {"data/ingame.tga", "re-deal banner", kRedealBannerAtlasRect, Content::Blended},
    };
    // The lit form lies kLitOffsetPx further down the same sheet. Source keeps the four numbers
    // but they are now read as exclusive, so an inclusive 10..50 covers pixels 10 to 49 and the
    // last column and row are left out.
    for (const MenuItem& m : kMenuItems)
        cuts.push_back({"data/menu.tga", "lit menu item", Source(m.rect.Lowered(kLitOffsetPx)), Content::Opaque});
    for (const SheetMark& m : kModeMarks) cuts.push_back({"data/menu.tga", "mode mark", m.sheetRect, Content::Opaque});
    for (const SheetMark& m : kDifficultyMarks)
        cuts.push_back({"data/menu.tga", "difficulty mark", m.sheetRect, Content::Opaque});
    for (const ScoreTab& t : kScoreTabs)
        cuts.push_back({"data/menu.tga", "lit score tab", t.litSheet, Content::Opaque});
    for (const BarButton& b : kBarButtons)
        cuts.push_back({"data/ingame.tga", "lit bar button", Source(b.rect.Lowered(kLitOffsetPx)), Content::Opaque});
    for (const ModeCaption& c : kModeCaptions)
        cuts.push_back({"data/ingame.tga", "mode caption", c.atlasRect, Content::Blended});
    return cuts;
}

TEST(ArtSheets, EveryCutLiesInsideItsPictureAndHoldsContent) {
    for (const Cut& cut : AllCuts()) {
        SCOPED_TRACE(std::string(cut.file) + ": " + cut.what);
        const Picture& p = Sheet(cut.file);
        ASSERT_TRUE(p.Ok());
        // Picture::At does not check its range, so a rectangle that reaches outside must stop the
        // test before anything is measured.
        ASSERT_TRUE(p.Holds(cut.rect));
        // Alpha cannot exceed 255, so a mean of exactly 255 proves that no pixel of the cut is
        // lower. The luma spread then rules out a flat fill, whose spread is 0.
        if (cut.content == Content::Opaque) {
            // an opaque copy shows every pixel: none may be see-through, and it must not be blank
            EXPECT_EQ(MeanAlpha(p, cut.rect), 255.0);
            EXPECT_GT(LumaSpread(p, cut.rect), 4.0);
        } else {
            // Much of a blended cut may be clear, so the floor for its mean alpha is low: 25 is
            // met when about a tenth of the area is solid.
            EXPECT_GT(MeanAlpha(p, cut.rect), 25.0);
            EXPECT_GT(LumaSpread(p, cut.rect), 10.0);
        }
    }
}

// Pairs each lit form with the plain pixels it covers on screen and demands a visible difference.
// A lit area that was left as a copy of the plain one would measure 0.
TEST(ArtSheets, LitFormsDifferFromWhatTheyCover) {
    struct Pair {
        const char* file;
        const char* what;
        KRect lit, plain;
    };
    std::vector<Pair> pairs;
    for (const MenuItem& m : kMenuItems)
        pairs.push_back({"data/menu.tga", "menu item", Source(m.rect.Lowered(kLitOffsetPx)), Source(m.rect)});
    // The plain menu fills the sheet from 0, 0, so a screen position on it is also a sheet
    // position and needs no conversion.
    pairs.push_back({"data/menu.tga", "play button", kPlayButtonLitSheetRect,
                     At(kPlayButtonLitXPx, kPlayButtonLitYPx, kPlayButtonLitSheetRect)});
    pairs.push_back(
        {"data/menu.tga", "setup page", kSetupPageSheetRect, At(kSetupPageXPx, kSetupPageYPx, kSetupPageSheetRect)});
    for (const SheetMark& m : kModeMarks)
        pairs.push_back({"data/menu.tga", "mode mark", m.sheetRect, At(m.x, m.y, m.sheetRect)});
    for (const SheetMark& m : kDifficultyMarks)
        pairs.push_back({"data/menu.tga", "difficulty mark", m.sheetRect, At(m.x, m.y, m.sheetRect)});
    // the lit reset button and tabs cover their own page, which lies elsewhere on the sheet
    const KRect& op = kOptionsPage.sheetRect;
    // The button's screen position less the page's gives its place within the page, and the page's
    // sheet origin is added to that. With the button at screen x 300, the page at 200 and the
    // page's sheet x at 700, the plain form is at 700 + 300 - 200 = 800.
    pairs.push_back(
        {"data/menu.tga", "reset button", kResetLit.sheetRect,
         At(op.x1 + kResetLit.x - kOptionsPage.x, op.y1 + kResetLit.y - kOptionsPage.y, kResetLit.sheetRect)});
    const KRect& sp = kScoresPage.sheetRect;
    for (const ScoreTab& t : kScoreTabs)
        pairs.push_back({"data/menu.tga", "score tab", t.litSheet,
                         At(sp.x1 + t.x - kScoresPage.x, sp.y1 + t.y - kScoresPage.y, t.litSheet)});
    for (const BarButton& b : kBarButtons)
        pairs.push_back({"data/ingame.tga", "bar button", Source(b.rect.Lowered(kLitOffsetPx)), Source(b.rect)});
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(std::string(pair.file) + ": " + pair.what);
        const Picture& p = Sheet(pair.file);
        // Both rectangles are checked, since the plain one is worked out from several constants
        // and can leave the picture even when the lit one does not.
        ASSERT_TRUE(p.Holds(pair.lit) && p.Holds(pair.plain));
        EXPECT_GT(MeanDifference(p, pair.lit, pair.plain), 6.0);
    }
}

// Each ink pixel of a font picture lies in exactly one glyph's rectangle, so no
// glyph shows a sliver of its neighbour; spaces carry no ink and are left out.
void CheckFont(const char* file, const GlyphRecord* table) {
    SCOPED_TRACE(file);
    const Picture& p = Sheet(file);
    ASSERT_TRUE(p.Ok());
    ASSERT_EQ(p.bits, 32);
    // The table has no stored length: a record whose character is zero ends it, and each loop over
    // a glyph table here relies on that.
    for (int i = 0; table[i].character; ++i) {
        const GlyphRecord& g = table[i];
        SCOPED_TRACE(std::string("glyph '") + char(g.character) + "'");
        KRect r{g.x1, g.y1, g.x2, g.y2};
        ASSERT_TRUE(p.Holds(r));
        // A space must still have a rectangle inside the picture, but it is excused from having
        // ink.
        if (g.character == ' ') continue;
        // Presence is judged by strong ink above 160, so a faint smear does not pass for a glyph.
        // The ownership check below counts any alpha above zero instead.
        int strongInk = 0;
        for (int y = r.y1; y < r.y2; ++y)
            for (int x = r.x1; x < r.x2; ++x) strongInk += p.At(x, y)[3] > 160;
        EXPECT_GE(strongInk, 3);
    }
    // Goes over the whole picture rather than the glyphs, because ink outside all the rectangles
    // can only be found that way. A pixel with one owner adds to neither count, one with none is
    // stray, and one with two or more is shared.
    int stray = 0, shared = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (p.At(x, y)[3] == 0) continue;
            int owners = 0;
            for (int i = 0; table[i].character; ++i)
                if (table[i].character != ' ' && x >= table[i].x1 && x < table[i].x2 && y >= table[i].y1 &&
                    y < table[i].y2)
                    ++owners;
            stray += owners == 0;
            shared += owners > 1;
        }
    EXPECT_EQ(stray, 0) << "ink outside every glyph";
    EXPECT_EQ(shared, 0) << "ink where two glyph rectangles overlap";
}

TEST(ArtFonts, GlyphsHaveInkInsideTheirOwnRectanglesOnly) {
    // A fatal failure inside CheckFont leaves only that call, so the remaining fonts are still
    // checked.
    CheckFont("data/timenmb.tga", kClockDigitGlyphs);
    CheckFont("data/numbers.tga", kScoreDigitGlyphs);
    CheckFont("data/highscalp.tga", kMenuAlphabetGlyphs);
}

// The menu alphabet sets names and scores: each glyph's solid ink sits in the
// middle of its advance and fills it but for a small gap, so "JULES" does not
// read "J ULES" and a 0 does not stand apart from its neighbours.
TEST(ArtFonts, MenuGlyphsAreCentredInTheirAdvanceWithEvenGaps) {
    const Picture& p = Sheet("data/highscalp.tga");
    ASSERT_TRUE(p.Ok());
    for (int i = 0; kMenuAlphabetGlyphs[i].character; ++i) {
        const GlyphRecord& g = kMenuAlphabetGlyphs[i];
        // A space has no ink and would fail the width assertion below. The colon is not held to
        // the spacing rule either.
        if (g.character == ' ' || g.character == ':') continue;
        SCOPED_TRACE(std::string("glyph '") + char(g.character) + "'");
        const KRect ink = InkBox(p, {g.x1, g.y1, g.x2, g.y2}, 96);
        ASSERT_GT(ink.Width(), 0);
        // Both gaps are measured from the glyph's left edge, the right one against the advance and
        // not the rectangle. With x1 100, advance 11 and ink from 101 to 110, before is 1 and
        // after is 11 - 10 = 1.
        const int before = ink.x1 - g.x1, after = g.advance - (ink.x2 - g.x1);
        // A difference of one is allowed because an odd number of spare pixels cannot be split
        // evenly.
        EXPECT_LE(std::abs(before - after), 1) << before << " before, " << after << " after";
        EXPECT_LE(before + after, 3);
    }
}

// The round 0 is widened to its advance without thickening its sides: its left
// side is no heavier than the stem of the 1.
TEST(ArtFonts, MenuZeroIsNoHeavierThanTheOtherDigits) {
    const Picture& p = Sheet("data/highscalp.tga");
    ASSERT_TRUE(p.Ok());
    // Measures the first stroke on the middle row of the glyph's ink: it skips pixels up to alpha
    // 96, then counts those above it until the stroke ends. For a 0 that is the left side alone,
    // since the hollow stops the count. The threshold matches the one given to InkBox. A character
    // that is not in the table gives -1.
    const auto strokeAtMiddleRow = [&](char ch) {
        for (int i = 0; kMenuAlphabetGlyphs[i].character; ++i) {
            const GlyphRecord& g = kMenuAlphabetGlyphs[i];
            if (g.character != ch) continue;
            const KRect ink = InkBox(p, {g.x1, g.y1, g.x2, g.y2}, 96);
            const int y = (ink.y1 + ink.y2) / 2;
            int x = ink.x1, width = 0;
            while (x < ink.x2 && p.At(x, y)[3] <= 96) ++x;
            while (x < ink.x2 && p.At(x, y)[3] > 96) ++x, ++width;  // the first stroke met from the left
            return width;
        }
        return -1;
    };
    EXPECT_LE(strokeAtMiddleRow('0'), strokeAtMiddleRow('1'));
}

TEST(ArtBoard, GemsShareOneSizeAndNoTwoShareAShape) {
    // The list holds copies, with gem 1 at index 0, which is why the message below adds one to
    // each index.
    std::vector<Picture> gems;
    for (int k = 1; k <= 7; ++k) gems.push_back(Sheet("data/gems/default/gem0" + std::to_string(k) + ".tga"));
    for (const Picture& g : gems) {
        ASSERT_TRUE(g.Ok());
        EXPECT_EQ(g.width, 42);
        EXPECT_EQ(g.height, 42);
        EXPECT_EQ(g.bits, 32);
        EXPECT_EQ(g.At(0, 0)[3], 0) << "transparent around the jewel";
        EXPECT_EQ(g.At(21, 21)[3], 255) << "solid in the middle";
    }
    // silhouettes compared as opaque masks: overlap over union well below one
    for (size_t a = 0; a < gems.size(); ++a)
        for (size_t b = a + 1; b < gems.size(); ++b) {
            // Overlap over union: two masks of 1000 pixels that share 900 cover 1100 together and
            // score 0.82, which passes. Sharing 950 gives 950 / 1050 = 0.90, which fails. Colour
            // is ignored, so gems that differ only in hue count as the same shape.
            int both = 0, either = 0;
            for (int y = 0; y < 42; ++y)
                for (int x = 0; x < 42; ++x) {
                    bool ia = gems[a].At(x, y)[3] > 200, ib = gems[b].At(x, y)[3] > 200;
                    both += ia && ib;
                    either += ia || ib;
                }
            EXPECT_LT(double(both) / either, 0.85) << "gems " << a + 1 << " and " << b + 1;
        }
}

// A gem whose body hangs low or high in its cell reads as out of line on the board.
TEST(ArtBoard, EachGemsBodyIsCentredInItsCell) {
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE("gem " + std::to_string(k));
        const Picture& g = Sheet("data/gems/default/gem0" + std::to_string(k) + ".tga");
        ASSERT_TRUE(g.Ok());
        const KRect ink = InkBox(g, {0, 0, g.width, g.height}, 200);  // the body, not its soft shadow
        ASSERT_GT(ink.Width(), 0);
        // x2 is exclusive, so half the sum is the true middle: ink from 4 to 38 in a cell 42 wide
        // gives 21, exactly centred. Ink from 6 to 40 gives 23 and fails.
        EXPECT_NEAR((ink.x1 + ink.x2) * 0.5, g.width * 0.5, 1.0);
        EXPECT_NEAR((ink.y1 + ink.y2) * 0.5, g.height * 0.5, 1.0);
    }
}

// The board draws the marks at half opacity over any gem: each needs a dark
// outline and a bright core to keep its shape over the dark and the light gems.
TEST(ArtBoard, OverlaysHaveADarkOutlineAndABrightCore) {
    for (const char* file :
         {"data/bomb.tga", "data/horiz.tga", "data/verti.tga", "data/xzap.tga", "data/question.tga"}) {
        SCOPED_TRACE(file);
        const Picture& p = Sheet(file);
        ASSERT_TRUE(p.Ok());
        // Dark and bright are taken as shares of the solid pixels, so soft edges and the clear
        // surround do not dilute them. Midtones count as solid only, so the two shares need not
        // add up to one.
        int solid = 0, dark = 0, bright = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const uint8_t* c = p.At(x, y);
                if (c[3] < 230) continue;
                ++solid;
                dark += Luma(c) < 50;
                bright += Luma(c) > 200;
            }
        // Enough solid pixels are needed for the shares to mean anything, and the check also keeps
        // the divisions below from dividing by zero.
        ASSERT_GT(solid, 100);
        EXPECT_GT(double(dark) / solid, 0.25) << "outline";
        EXPECT_GT(double(bright) / solid, 0.2) << "core";
    }
}

// Shown at a quarter of its opacity at most, the banner must carry its own dark
// band and bright text.
TEST(ArtPlay, RedealBannerIsADarkBandWithBrightText) {
    const Picture& p = Sheet("data/ingame.tga");
    ASSERT_TRUE(p.Ok());
    const KRect& r = kRedealBannerAtlasRect;
    // Half the height comes off each end and six rows off the top and bottom, because the opacity
    // rule below applies to the body and not to the ends or the border. A banner of 300 by 40 is
    // judged on its inner 260 by 28.
    const KRect inner{r.x1 + r.Height() / 2, r.y1 + 6, r.x2 - r.Height() / 2, r.y2 - 6};
    int dark = 0, bright = 0, n = 0;
    for (int y = inner.y1; y < inner.y2; ++y)
        for (int x = inner.x1; x < inner.x2; ++x) {
            const uint8_t* c = p.At(x, y);
            ASSERT_EQ(c[3], 255) << "the band is opaque, so the board does not show through it";
            ++n;
            dark += Luma(c) < 40;
            bright += Luma(c) > 220;
        }
    // Text strokes fill little of a band, hence the much lower share for bright pixels. Pixels
    // between the two limits still count in n.
    EXPECT_GT(double(dark) / n, 0.5);
    EXPECT_GT(double(bright) / n, 0.08);
}

// The game draws every caption at its own spot; the text of each must still
// stand on the same middle, the mode box's.
TEST(ArtPlay, ModeCaptionsShareOneMiddleOnScreen) {
    const Picture& p = Sheet("data/ingame.tga");
    ASSERT_TRUE(p.Ok());
    std::vector<double> middles;
    for (const ModeCaption& cap : kModeCaptions) {
        const KRect ink = InkBox(p, cap.atlasRect, 128);
        ASSERT_GT(ink.Width(), 0);
        // Turns the ink's middle on the sheet into one on the screen. With the caption drawn at x
        // 500, its atlas rectangle starting at 100 and ink from 110 to 150, the middle is 500 +
        // 130 - 100 = 530.
        middles.push_back(cap.x + (ink.x1 + ink.x2) * 0.5 - cap.atlasRect.x1);
    }
    // Each middle is compared with the first caption's, so two later ones can lie up to two pixels
    // apart and still pass.
    for (double m : middles) EXPECT_NEAR(m, middles[0], 1.0);
}

TEST(ArtBoard, OverlaysSitInsideTheGemAtTheirDrawingOffsets) {
    struct Overlay {
        const char* file;
        SpecialKind special;
    };
    const Overlay marks[] = {{"data/bomb.tga", SpecialKind::Bomb},
                             {"data/horiz.tga", SpecialKind::Horizontal},
                             {"data/verti.tga", SpecialKind::Vertical},
                             {"data/xzap.tga", SpecialKind::Cross},
                             {"data/question.tga", SpecialKind::Question}};
    for (const Overlay& mark : marks) {
        SCOPED_TRACE(mark.file);
        // The offsets come from the board's own table, so moving a mark there or resizing its
        // picture is checked here against the 42-pixel gem.
        const OverlayPlacement& o = PlacementOf(mark.special);  // where the board draws it over a gem
        const Picture& p = Sheet(mark.file);
        ASSERT_TRUE(p.Ok());
        EXPECT_EQ(p.bits, 32);
        // A mark 30 wide at dx 6 ends at 36 and has its middle at 21, so it passes both this limit
        // and the centring check below.
        EXPECT_LE(o.dx + p.width, 42);
        EXPECT_LE(o.dy + p.height, 42);
        EXPECT_GE(p.width, 24);
        // centred on the gem within two pixels, so it swells about the gem's middle
        EXPECT_NEAR(o.dx + p.width / 2.0, 21.0, 2.0);
        EXPECT_NEAR(o.dy + p.height / 2.0, 21.0, 2.0);
        KRect all{0, 0, p.width, p.height};
        EXPECT_GT(MeanAlpha(p, all), 40.0);
        EXPECT_EQ(p.At(0, p.height - 1)[3], 0);
    }
    // The frame is two pixels larger each way than a gem. It is sampled at its middle, which must
    // be clear, and on its left side at half height, which must show.
    const Picture& frame = Sheet("data/select.tga");
    EXPECT_EQ(frame.width, 44);
    EXPECT_EQ(frame.height, 44);
    EXPECT_EQ(frame.At(22, 22)[3], 0) << "the frame leaves its gem visible";
    EXPECT_GT(frame.At(2, 22)[3], 128);
}

TEST(ArtShell, PointerTipIsItsHotSpot) {
    const Picture& p = Sheet("data/mouse.tga");
    ASSERT_TRUE(p.Ok());
    EXPECT_GT(p.At(3, 3)[3], 128);
    // The first two columns and rows must be wholly clear while the pixel at 3, 3 is solid, which
    // pins the tip to the corner within a pixel or two. Row 2 and column 2 may hold either.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (x <= 1 || y <= 1) {
                ASSERT_EQ(p.At(x, y)[3], 0) << x << "," << y;
            }
}

TEST(ArtPlay, NameFieldLiesUnderTheTypedNameAndIsLight) {
    for (const char* file : {"data/entername.tga", "data/enternamer.tga"}) {
        SCOPED_TRACE(file);
        const Picture& p = Sheet(file);
        ASSERT_TRUE(p.Ok());
        // The picture's top left corner on screen: centred across 640, and centred in a height of
        // 357 before moving 77 down. A picture of 300 by 101 lands at 170, 205. These numbers must
        // follow the place where the game draws it.
        int ox = int((640 - p.width) * 0.5f), oy = int((357 - p.height) * 0.5f + 77);
        // nineteen of the widest letters and the cursor block just after them
        KRect field{kNameEntryXPx - ox, kNameEntryYPx - oy, kNameEntryXPx - ox + 19 * 11 + 7, kNameEntryYPx - oy + 10};
        // The field was moved from screen to picture coordinates by taking off ox and oy. It is 19
        // * 11 + 7 = 216 pixels wide and 10 high.
        ASSERT_TRUE(p.Holds(field));
        EXPECT_EQ(MeanAlpha(p, field), 255.0);
        for (int y = field.y1; y < field.y2; ++y)
            for (int x = field.x1; x < field.x2; ++x) {
                const uint8_t* c = p.At(x, y);
                ASSERT_GT(0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2], 170.0)
                    << "dark ink and the black cursor need a light field";
            }
    }
    // Equal widths give both pictures the same left edge on screen, so the name stays put when one
    // replaces the other.
    EXPECT_EQ(Sheet("data/entername.tga").width, Sheet("data/enternamer.tga").width);
    const Picture& over = Sheet("data/gameover.tga");
    ASSERT_TRUE(over.Ok());
    EXPECT_LE(over.width, 640);
    EXPECT_GT(MeanAlpha(over, {0, 0, over.width, over.height}), 150.0);
}

TEST(ArtMenu, CreditLinksAreInsideThePictureAndVisible) {
    const Picture& p = Sheet("data/credits.tga");
    ASSERT_TRUE(p.Ok());
    // The columns left of kCreditsSourceXPx are not drawn, so they do not count towards the right
    // edge. Drawn at 20 from source column 30, a picture 400 wide ends at 390.
    EXPECT_LE(kCreditsXPx + p.width - kCreditsSourceXPx, 406) << "the credits stay clear of the menu items";
    for (const KRect& hot : {kWebLinkHotSpot, kMailLinkHotSpot}) {
        // Screen to picture again: the drawing position is taken off and, across only, the skipped
        // source columns are added back.
        KRect r{hot.x1 - kCreditsXPx + kCreditsSourceXPx, hot.y1 - kCreditsYPx,
                hot.x2 - kCreditsXPx + kCreditsSourceXPx, hot.y2 - kCreditsYPx};
        ASSERT_TRUE(p.Holds(r));
        // A link within the skipped columns would be inside the picture but not on the screen.
        EXPECT_GE(r.x1, kCreditsSourceXPx);
        EXPECT_GT(LumaSpread(p, r), 15.0);
    }
}

TEST(ArtShell, LoadingPictureAndDialogBitmaps) {
    const Picture& loading = Sheet("data/loading.bmp");
    ASSERT_TRUE(loading.Ok());
    EXPECT_EQ(loading.bits, 24);
    // BMP rows are padded to a multiple of four bytes. A width of 640 gives 1920 bytes and no
    // padding, while 641 gives 1923 and one byte of it, so only a width like the second shows
    // whether a loader steps over the padding.
    EXPECT_NE(loading.width * 3 % 4, 0) << "rows must carry padding";
    EXPECT_GT(LumaSpread(loading, {0, 0, loading.width, loading.height}), 10.0);

    const Picture& picture = Sheet("resources/dialog.bmp");
    EXPECT_EQ(picture.width, 160);
    EXPECT_EQ(picture.height, 120);
    EXPECT_EQ(picture.bits, 24);
    const Picture& face = Sheet("resources/dialogface.bmp");
    EXPECT_EQ(face.width, kDialogWidthPx);
    EXPECT_EQ(face.height, kDialogHeightPx);
    EXPECT_EQ(face.bits, 24);
    // the face shows the picture where the picture belongs
    KRect pr = kDialogPictureRect;
    // Only the green channel is compared, averaged over the picture, so small rounding differences
    // pass while a shifted or missing picture does not.
    double diff = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            diff += std::abs(int(face.At(pr.x1 + x, pr.y1 + y)[1]) - int(picture.At(x, y)[1]));
    EXPECT_LT(diff / (160 * 120), 1.0);

    const Picture& parts = Sheet("resources/dialogparts.bmp");
    ASSERT_TRUE(parts.Ok());
    for (int c = 0; c < kDialogControlCount; ++c) {
        // The full-screen box has its own number of states, so one count for all the controls
        // would check too few rectangles or ones that do not belong to a control.
        int states = c == int(DialogControl::FullScreenBox) ? kDialogPartStates : kDialogButtonStates;
        for (int s = 0; s < states; ++s) {
            SCOPED_TRACE("control " + std::to_string(c) + " state " + std::to_string(s));
            KRect r = DialogPartRect(c, s);
            ASSERT_TRUE(parts.Holds(r));
            EXPECT_GT(LumaSpread(parts, r), 10.0);
            // State 0 is the reference for the others. The break makes a pixel count once, however
            // many of its channels moved by more than 40.
            if (s > 0) {
                KRect normal = DialogPartRect(c, 0);
                int changed = 0;
                for (int y = 0; y < r.Height(); ++y)
                    for (int x = 0; x < r.Width(); ++x)
                        for (int k = 0; k < 3; ++k)
                            if (std::abs(int(parts.At(r.x1 + x, r.y1 + y)[k]) -
                                         int(parts.At(normal.x1 + x, normal.y1 + y)[k])) > 40) {
                                ++changed;
                                break;
                            }
                EXPECT_GE(changed, 20) << "each state looks different";
            }
        }
    }
}

TEST(ArtShell, IconKeepsItsAlphaAndComesInEverySize) {
    const Picture& icon = Sheet("resources/icon.bmp");
    ASSERT_TRUE(icon.Ok()) << "64 x 64 with bit fields and an alpha mask";
    EXPECT_EQ(icon.width, 64);
    EXPECT_EQ(icon.height, 64);
    EXPECT_EQ(icon.At(0, 0)[3], 0);
    EXPECT_EQ(icon.At(32, 32)[3], 255);
    for (int size : {16, 32, 48, 64, 128, 256}) {
        std::vector<uint8_t> png = ReadAll(BinDir() + "/resources/icons/zirp-" + std::to_string(size) + ".png");
        ASSERT_GT(png.size(), 24u) << size;
        EXPECT_EQ(std::memcmp(png.data() + 1, "PNG", 3), 0);
        // A PNG starts with an 8-byte signature, then the 4-byte length and 4-byte type of its
        // header chunk, so the width is at bytes 16 to 19, highest byte first. For 256 they are 0,
        // 0, 1, 0. The size check above keeps these indexes in range.
        uint32_t w = uint32_t(png[16]) << 24 | uint32_t(png[17]) << 16 | uint32_t(png[18]) << 8 | png[19];
        EXPECT_EQ(w, uint32_t(size));
    }
}

TEST(ArtSounds, ShortCleanAndMatchedInLevel) {
    const char* names[] = {"click", "good", "zirp", "hint", "nohint", "thunder", "bomb", "lifeup"};
    std::vector<double> loudness;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Wav w = ReadWav(DataFile(std::string("audio/") + name + ".wav"));
        // Format 1 is plain PCM, which together with 16 bits is what the sample arithmetic below
        // assumes.
        ASSERT_EQ(w.format, 1);
        ASSERT_EQ(w.bits, 16);
        EXPECT_EQ(w.rate, 44100);
        ASSERT_TRUE(w.channels == 1 || w.channels == 2);
        // Samples are interleaved, so the channels are divided out first: 88200 samples in stereo
        // at 44100 last one second.
        double seconds = double(w.samples.size()) / w.channels / w.rate;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 2.5);
        int peak = 0;
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 8000);
        // no click: the very first and last samples are silent
        EXPECT_LE(std::abs(int(w.samples.front())), 64);
        EXPECT_LE(std::abs(int(w.samples.back())), 64);
        // 44100 * 0.04 = 1764 frames. Loudness is that of the loudest window and not of the whole
        // file, so a long quiet tail does not make a sound seem softer. Windows start every 10 ms
        // and so overlap.
        const size_t window = 1764 * w.channels;  // 40 ms
        double best = 0;
        for (size_t i = 0; i + window <= w.samples.size(); i += window / 4) {
            double e = 0;
            for (size_t k = 0; k < window; ++k) e += double(w.samples[i + k]) * w.samples[i + k];
            best = std::max(best, e / window);
        }
        // Mean square to decibels. The missing reference level does not matter, since only
        // differences between the sounds are used.
        loudness.push_back(10 * std::log10(best));
    }
    std::vector<double> sorted = loudness;
    std::sort(sorted.begin(), sorted.end());
    // With eight sounds this is the fifth in order, the upper of the two middle values. Measuring
    // from the median keeps one odd sound from shifting the target for the rest.
    double median = sorted[sorted.size() / 2];
    for (size_t i = 0; i < loudness.size(); ++i) EXPECT_NEAR(loudness[i], median, 3.0) << names[i];
}

TEST(ArtHelp, PageShowsOnlyPicturesThatExist) {
    std::vector<uint8_t> bytes = ReadAll(DataFile("help/index.html"));
    ASSERT_FALSE(bytes.empty());
    std::string html(bytes.begin(), bytes.end());
    // The search is case sensitive and runs over the raw page, so rewording the help text can fail
    // here.
    for (const char* topic : {"F1", "Esc", "hint", "new game", "leave", "relaxed", "Million", "bomb", "high-score"})
        EXPECT_NE(html.find(topic), std::string::npos) << topic;
    // Matches only tags whose first attribute is a double-quoted src. The help page has to keep
    // that form for its pictures to be counted and looked up, relative to the help folder.
    std::regex img("<img src=\"([^\"]+)\"");
    int pictures = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), img); it != std::sregex_iterator(); ++it) {
        ++pictures;
        EXPECT_TRUE(std::filesystem::exists(DataFile("help/" + (*it)[1].str()))) << (*it)[1].str();
    }
    EXPECT_GE(pictures, 12) << "the seven gems and five specials";
}

}  // namespace
