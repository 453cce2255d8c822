// Bitmap fonts over pictures whose glyph rectangles are painted in one colour each,
// so that every glyph's place on the frame can be read back.
#include <algorithm>

#include "KitTestSupport.h"
#include "kit/KBitmapFont.h"
#include "play/GlyphTables.h"

namespace {

using Rgb = Headless::Rgb;
using kittest::kBlack;
using kittest::Pixel;

// Multiplying by 3 is reversible modulo 256, so no two character codes share a red value. Green is
// odd for every code, so no glyph takes the black of a cleared frame. '1' (49) gives 187, 157,
// 245.
Rgb GlyphColour(const GlyphRecord& glyph) {
    uint8_t c = glyph.character;
    return {uint8_t(40 + c * 3), uint8_t(255 - c * 2), uint8_t(c * 5)};
}

// A character the table lacks yields its closing record, whose character is 0.
const GlyphRecord& Glyph(const GlyphRecord* table, char character) {
    while (table->character != uint8_t(character) && table->character != 0) ++table;
    return *table;
}

class FontTest : public kittest::ScreenTest {
protected:
    // A picture with every glyph rectangle of the table opaque in its own colour.
    KBitmapFont* MakeFont(const GlyphRecord* table) {
        // x2 and y2 lie one past the glyph, so their maxima are the smallest size that holds every
        // rectangle. Starting from 1 gives an empty table a picture of one pixel.
        int width = 1, height = 1;
        for (const GlyphRecord* g = table; g->character != 0; ++g) {
            width = std::max<int>(width, g->x2);
            height = std::max<int>(height, g->y2);
        }
        // The running number keeps a second font in the same test from overwriting the first one's
        // file.
        std::string path = dir_.File("font" + std::to_string(fonts_.size()) + ".tga");
        kittest::WriteTga(path, width, height, 32, [table](int x, int y) {
            for (const GlyphRecord* g = table; g->character != 0; ++g) {
                if (x >= g->x1 && x < g->x2 && y >= g->y1 && y < g->y2) {
                    Rgb c = GlyphColour(*g);
                    return kittest::Rgba{c.r, c.g, c.b, 255};
                }
            }
            return kittest::Rgba{0, 0, 0, 0};
        });
        fonts_.emplace_back(new KBitmapFont(path.c_str(), table));
        return fonts_.back().get();
    }
    void TearDown() override {
        // Members outlive TearDown, so the fonts are dropped here, before the base class deletes
        // the screen.
        fonts_.clear();
        ScreenTest::TearDown();
    }
    // The glyph's image lies at (x, y): its first and last columns show its colour.
    static void ExpectGlyphAt(const GlyphRecord* table, char character, int x, int y) {
        const GlyphRecord& g = Glyph(table, character);
        SCOPED_TRACE(testing::Message() << "glyph '" << character << "' at " << x);
        EXPECT_EQ(Pixel(x, y), GlyphColour(g));
        EXPECT_EQ(Pixel(x + g.x2 - g.x1 - 1, y + g.y2 - g.y1 - 1), GlyphColour(g));
        // Catches an image that starts a column early. The pixel to the left must have another
        // colour, so this cannot check a doubled character whose images touch.
        EXPECT_NE(Pixel(x - 1, y), GlyphColour(g));
    }

    std::vector<std::unique_ptr<KBitmapFont>> fonts_;
};

TEST_F(FontTest, ClockTextAdvancesThePenByEachGlyph) {
    KBitmapFont* clock = MakeFont(kClockDigitGlyphs);
    clock->DrawText("12:05", 560, 100);
    // Each x is the one before plus that glyph's advance: 560 + 7 = 567, + 13 = 580, + 9 = 589, +
    // 15 = 604. The last advance, 12, shows only in the width.
    const struct {
        char character;
        int x;
    } expected[] = {{'1', 560}, {'2', 567}, {':', 580}, {'0', 589}, {'5', 604}};
    for (const auto& e : expected) ExpectGlyphAt(kClockDigitGlyphs, e.character, e.x, 100);
    EXPECT_EQ(clock->GetTextWidth("12:05"), 7 + 13 + 9 + 15 + 12);
}

TEST_F(FontTest, MissingGlyphIsSkippedAndTakesNoRoom) {
    KBitmapFont* menu = MakeFont(kMenuAlphabetGlyphs);
    menu->DrawText("ab", 100, 50);
    std::vector<uint8_t> plain = Headless::ReadFrame();
    // Without this clear the first text would still be on the frame, and the comparison would pass
    // even if the second call drew nothing.
    KGraphic::SetView(0, 0, 0, 1, true);
    menu->DrawText("aAb!", 100, 50);
    EXPECT_TRUE(Headless::ReadFrame() == plain);
    ExpectGlyphAt(kMenuAlphabetGlyphs, 'b', 109, 50);
    EXPECT_EQ(menu->FindGlyph('A'), -1);
    EXPECT_EQ(menu->FindGlyph('a'), 0);
    EXPECT_EQ(menu->GetTextWidth("aAb"), menu->GetTextWidth("ab"));
}

TEST_F(FontTest, WidthOfTexts) {
    KBitmapFont* score = MakeFont(kScoreDigitGlyphs);
    KBitmapFont* menu = MakeFont(kMenuAlphabetGlyphs);
    // An empty or null text measures -1, while a text with no known glyph measures 0. Spacing is
    // added after the last glyph too: 32 + 2 * 3 = 38.
    const struct {
        KBitmapFont* font;
        const char* text;
        int spacing;
        int width;
    } cases[] = {
        {score, "", 0, -1},   {score, nullptr, 0, -1}, {score, "10", 0, 32},
        {score, "10", 3, 38}, {score, "A", 0, 0},      {menu, "a 1", 0, 9 + 6 + 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.font->GetTextWidth(c.text, c.spacing), c.width) << (c.text ? c.text : "null");
    }
}

TEST_F(FontTest, RightAlignedTextEndsAtX) {
    KBitmapFont* score = MakeFont(kScoreDigitGlyphs);
    score->DrawTextRight("7", 360, 200);
    ExpectGlyphAt(kScoreDigitGlyphs, '7', 343, 200);
    // The given x is exclusive: column 360 itself stays empty.
    EXPECT_EQ(Pixel(360, 200), kBlack);

    // several glyphs: the advance boxes end exactly at x, and it matches left-to-right drawing
    KGraphic::SetView(0, 0, 0, 1, true);
    score->DrawTextRight("1:2", 360, 200);
    std::vector<uint8_t> right = Headless::ReadFrame();
    KGraphic::SetView(0, 0, 0, 1, true);
    score->DrawText("1:2", 360 - score->GetTextWidth("1:2"), 200);
    EXPECT_TRUE(Headless::ReadFrame() == right);
}

}  // namespace
