// What the play screen and the high-score page draw, read back from real pixels.
// The fonts and sheets here are the test's own pictures: every glyph and every
// caption a flat colour of its own, so each drawn pixel tells what landed there.
#include <cstring>
#include <string>

#include "PlayTestSupport.h"
#include "kit/KBitmapFont.h"
#include "kit/KControls.h"
#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "common/Banner.h"
#include "play/GlyphTables.h"
#include "play/HighScores.h"
#include "play/Play.h"
#include "common/PlayAssets.h"
#include "common/PlayLayout.h"
#include "common/MenuAssets.h"
#include "common/MouseCursor.h"
#include "common/Prefs.h"
#include "common/Transition.h"

namespace {
constexpr Headless::Rgb kBlack = {0, 0, 0};

// A name may fill all its kHighScoreNameBytes with no terminator, so the copy goes into a buffer
// one byte longer.
std::string NameOf(const HighScoreEntry& e) {
    char name[kHighScoreNameBytes + 1];
    CopyEntryName(e, name);
    return name;
}

// A font picture whose glyph i is filled with DistinctColour(i), in table order.
struct CodedFont {
    // Ends with a record whose character is 0. A glyph's place in the table decides its colour,
    // and its rectangle must lie within the 256 x 128 picture, since Fill does not clip.
    const GlyphRecord* table;
    TestPicture picture{256, 128};

    explicit CodedFont(const GlyphRecord* t) : table(t) {
        for (int i = 0; table[i].character; ++i) {
            const GlyphRecord& g = table[i];
            const Headless::Rgb c = DistinctColour(i);
            picture.Fill({g.x1, g.y1, g.x2, g.y2}, c.r, c.g, c.b);
        }
    }
    const GlyphRecord& Glyph(char c) const {
        // A character missing from the table yields the closing record. The cast keeps characters
        // above 127 from comparing as negative where char is signed.
        int i = 0;
        while (table[i].character && table[i].character != uint8_t(c)) ++i;
        return table[i];
    }
    // The colour at the middle of the glyph's picture.
    Headless::Rgb Colour(char c) const {
        const GlyphRecord& g = Glyph(c);
        return picture.At((g.x1 + g.x2) / 2, (g.y1 + g.y2) / 2);
    }
};

class PlayDrawingTest : public PlayTest {
protected:
    // Loads the written picture back together with its glyph table; the caller owns the font. The
    // check is an EXPECT because a gtest ASSERT cannot stand in a function that returns a value.
    KBitmapFont* MakeFont(const CodedFont& font, const char* file) {
        EXPECT_TRUE(font.picture.WriteTga(DataPath(file)));
        return new KBitmapFont(DataPath(file).c_str(), font.table);
    }
    static void ClearFrame() { KGraphic::SetView(0, 0, 0, 1.0f, true); }

    // Each glyph of the text, from pen x to the right, shows its own colour at its middle,
    // and nothing stands right after the text.
    static void ExpectText(const CodedFont& font, const std::string& text, int x, int y) {
        SCOPED_TRACE("text \"" + text + "\"");
        int pen = x;
        for (char c : text) {
            const GlyphRecord& g = font.Glyph(c);
            // The middle comes from the size of the glyph's picture, while the pen moves by the
            // advance, which may differ from the width.
            const int mx = pen + (g.x2 - g.x1) / 2, my = y + (g.y2 - g.y1) / 2;
            EXPECT_EQ(Headless::ReadPixel(mx, my), font.Colour(c)) << "'" << c << "' at " << mx;
            pen += g.advance;
        }
        const GlyphRecord& last = font.Glyph(text.back());
        // Steps back to the last glyph's left edge, then 2 pixels past its picture: a last glyph 8
        // wide drawn at 100 is probed at 110, whatever its advance. The text must not be empty.
        const int after = pen - last.advance + (last.x2 - last.x1) + 2;
        EXPECT_EQ(Headless::ReadPixel(after, y + (last.y2 - last.y1) / 2), kBlack) << "after the text";
    }
    // The text's advances end at x.
    static void ExpectTextRight(const CodedFont& font, const std::string& text, int x, int y) {
        int width = 0;
        for (char c : text) width += font.Glyph(c).advance;
        ExpectText(font, text, x - width, y);
    }
};
}  // namespace

TEST_F(PlayDrawingTest, ScoreInAnyLength) {
    const CodedFont font(kScoreDigitGlyphs);
    PlayAssets::scoreFont = MakeFont(font, "score.tga");
    for (uint32_t score : {0u, 7u, 1234567u}) {
        ClearFrame();
        PlayState::score = score;
        DrawScore();
        ExpectText(font, std::to_string(score), kScoreXPx, kScoreYPx);
    }
    // TearDown leaves this process-wide pointer alone, so the test frees the font and clears it
    // itself.
    delete PlayAssets::scoreFont;
    PlayAssets::scoreFont = nullptr;
}

TEST_F(PlayDrawingTest, ClockAsMinutesAndSeconds) {
    const CodedFont font(kClockDigitGlyphs);
    PlayAssets::clockFont = MakeFont(font, "clock.tga");
    struct Case {
        int32_t clock;
        const char* text;
    };
    // Minutes run on past two digits instead of turning into hours: 6000 seconds are 100 minutes,
    // so "100:00". 845 is 14 * 60 + 5, so "14:05".
    for (const Case c : {Case{300, "05:00"}, Case{59, "00:59"}, Case{6000, "100:00"}, Case{845, "14:05"}}) {
        ClearFrame();
        PlayState::clock = c.clock;
        PlayState::clockAccumulator = 0;
        UpdateClock(GameMode::Million, false);  // paused: shown, not moved
        EXPECT_EQ(PlayState::clock, c.clock);
        ExpectText(font, c.text, kClockXPx, kClockYPx);
    }
    delete PlayAssets::clockFont;
    PlayAssets::clockFont = nullptr;
}

TEST_F(PlayDrawingTest, HighScoreTableRowsAndValues) {
    const CodedFont font(kMenuAlphabetGlyphs);
    delete menuFont;
    menuFont = MakeFont(font, "alphabet.tga");
    HighScoreTable& million = highScoreTables[static_cast<int>(GameMode::Million)];
    // This table shows its scores as hours, minutes and seconds: 360000 seconds give "100:00:00",
    // with more than two digits of hours.
    million.entries[3].score = 100 * 3600;
    million.entries[4].score = 59;
    std::strcpy(million.entries[5].name, "");
    std::memset(million.entries[6].name, 'x', kHighScoreNameBytes);  // no terminator
    million.entries[6].score = 0x61616161;                           // "aaaa" if read on

    ClearFrame();
    DrawHighScoreTable(GameMode::Million);
    // The nine rows stand in threes: 23 or 24 pixels apart within a three, 35 from one three to
    // the next.
    const int nameY[] = {151, 175, 198, 233, 257, 280, 315, 339, 362};
    // The first three are scores left by RestartHighScores in SetUp, so 02:37:12 is a stored 9432
    // seconds; the last two were set above.
    const char* values[] = {"02:37:12", "03:30:10", "04:21:37", "100:00:00", "00:00:59"};
    for (int i = 0; i < 5; ++i) ExpectTextRight(font, values[i], 360, nameY[i] - 1);
    ExpectText(font, NameOf(million.entries[0]), 110, nameY[0]);
    ExpectText(font, NameOf(million.entries[8]), 110, nameY[8]);
    EXPECT_EQ(Headless::ReadPixel(112, nameY[5] + 4), kBlack);  // an empty name leaves its row blank
    // 32 x's end at 110 + 32 * 9 = 398; nothing of the score behind them is drawn.
    EXPECT_EQ(Headless::ReadPixel(398 - 9 + 4, nameY[6] + 4), font.Colour('x'));
    EXPECT_EQ(Headless::ReadPixel(398 + 4, nameY[6] + 4), kBlack);

    ClearFrame();
    // Table 0 is the one-minute table; its scores are shown as plain points, not as times.
    highScoreTables[0].entries[8].score = 7;
    DrawHighScoreTable(GameMode::OneMinute);
    ExpectTextRight(font, "600", 360, nameY[0] - 1);
    ExpectTextRight(font, "7", 360, nameY[8] - 1);
}

TEST_F(PlayDrawingTest, EachModeDrawsItsCaption) {
    TestPicture sheet(1024, 1024);
    for (int m = 0; m < kGameModeCount; ++m) {
        const Headless::Rgb c = DistinctColour(m + 3);
        sheet.Fill(kModeCaptions[m].atlasRect, c.r, c.g, c.b);
    }
    ASSERT_TRUE(sheet.WriteTga(DataPath("captions.tga")));
    PlayAssets::atlas = new KGraphic();
    ASSERT_TRUE(PlayAssets::atlas->LoadPicture(DataPath("captions.tga").c_str(), true, false, true));
    for (int m = 0; m < kGameModeCount; ++m) {
        SCOPED_TRACE(m);
        const ModeCaption& caption = kModeCaptions[m];
        ClearFrame();
        DrawModeCaption(static_cast<GameMode>(m));
        // Rectangles leave out their right and bottom edges. A caption 50 wide at x 100 covers 100
        // to 149, so 99 and 150 must be black.
        const int w = caption.atlasRect.Width(), h = caption.atlasRect.Height();
        EXPECT_EQ(Headless::ReadPixel(caption.x, caption.y), DistinctColour(m + 3));
        EXPECT_EQ(Headless::ReadPixel(caption.x + w - 1, caption.y + h - 1), DistinctColour(m + 3));
        EXPECT_EQ(Headless::ReadPixel(caption.x + w, caption.y + h / 2), kBlack);
        EXPECT_EQ(Headless::ReadPixel(caption.x - 1, caption.y + h / 2), kBlack);
    }
    delete PlayAssets::atlas;
    PlayAssets::atlas = nullptr;
}

TEST_F(PlayDrawingTest, TheSpinShowsFortyOneFramesFromTheOldScreenToTheNew) {
    TestPicture green(640, 480);
    green.Fill({0, 0, 640, 480}, 0, 255, 0);
    ASSERT_TRUE(green.WriteTga(DataPath("green.tga")));
    KGraphic target;
    ASSERT_TRUE(target.LoadPicture(DataPath("green.tga").c_str(), true, false, true));
    Prefs::volume = 40;

    ClearFrame();
    // SpinTransition is given only the new picture; the old screen is whatever the frame holds
    // when it is called, so the red must be drawn first.
    KGraphic::FillRect(0, 0, 640, 480, 1, 0, 0, 1);  // the old screen: red
    std::vector<Headless::Rgb> corner, centre, nearCentre;
    const int base = Headless::PresentCount();
    Headless::SetPresentHook([&](int) {
        corner.push_back(Headless::ReadPixel(1, 1));
        centre.push_back(Headless::ReadPixel(320, 240));
        // This point, 20 pixels right of the centre, lies outside the second frame's 16 x 12 speck
        // at any angle, since half the speck's diagonal is 10. It shows the old screen alone.
        nearCentre.push_back(Headless::ReadPixel(340, 240));
    });
    SpinTransition(&target);
    // The hook refers to this test's local vectors, so it must be gone before they are.
    Headless::SetPresentHook(nullptr);

    // The same number as kTransitionFrames, which RunGame takes off before it counts play frames;
    // the two must change together.
    EXPECT_EQ(Headless::PresentCount() - base, 41);
    ASSERT_GE(centre.size(), 2u);
    // First frame: the old screen alone, whole and upright.
    EXPECT_EQ(corner[0], (Headless::Rgb{255, 0, 0}));
    EXPECT_EQ(centre[0], (Headless::Rgb{255, 0, 0}));
    // Second: the old at 0.975, turned, its corners gone; the new a 16 x 12 speck at 0.025.
    EXPECT_EQ(corner[1], kBlack);
    // The old screen fades as it shrinks: 255 * 0.975 is about 249.
    EXPECT_NEAR(nearCentre[1].r, 249, 2);
    EXPECT_EQ(nearCentre[1].g, 0);
    // At the centre the new picture lies over the old at opacity 0.025: red is 249 * 0.975, about
    // 243, and green 255 * 0.025, about 6.
    EXPECT_NEAR(centre[1].r, 243, 3);
    EXPECT_NEAR(centre[1].g, 6, 2);
    // Last: the new screen all but whole.
    EXPECT_NEAR(centre.back().g, 255, 2);
    EXPECT_LE(centre.back().r, 2);

    int exchangePlays = 0;
    for (const Headless::SoundRecord& s : Headless::PlayedSounds()) {
        if (s.path.find("zirp.wav") != std::string::npos) {
            ++exchangePlays;
            EXPECT_EQ(s.volume, 80);  // twice the setting
        }
    }
    // Without the generated art the sound file may be absent, so the count is checked only with
    // it.
    if (HasArt()) {
        EXPECT_EQ(exchangePlays, 1);
    }
}

TEST_F(PlayDrawingTest, TheSpinEndsWhenTheWindowIsClosed) {
    ClearFrame();
    const int base = Headless::PresentCount();
    Headless::SetPresentHook([&](int count) {
        // The count includes presents made before the spin, hence the base. The quit comes with
        // the third present, and the spin must stop without a fourth.
        if (count - base == 3) KScreen::RequestQuit();
    });
    SpinTransition(nullptr);
    Headless::SetPresentHook(nullptr);
    EXPECT_EQ(Headless::PresentCount() - base, 3);
}

TEST_F(PlayDrawingTest, MouseCursorOverTheFrameOnly) {
    TestPicture arrow(8, 8);
    arrow.Fill({0, 0, 8, 8}, 255, 255, 0);
    ASSERT_TRUE(arrow.WriteTga(DataPath("arrow.tga")));
    ASSERT_TRUE(cursorPicture->LoadPicture(DataPath("arrow.tga").c_str(), true, false, true));
    struct Case {
        int x, y;
        bool drawn;
    };
    // The edge at 640, 480 still counts as over the frame, though the last pixel is 639, 479; 641
    // does not.
    for (const Case c :
         {Case{100, 50, true}, Case{640, 480, true}, Case{641, 480, false}, Case{-1, 0, false}, Case{0, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        ClearFrame();
        Headless::SetMouse(c.x, c.y);
        DrawMouseCursor();
        EXPECT_EQ(Headless::IsSystemCursorVisible(), !c.drawn);
        EXPECT_EQ(cursorHidden, c.drawn);
        // At 640 the cursor counts as drawn, but the frame has no pixel there to read.
        if (c.drawn && c.x < 640) {
            EXPECT_EQ(Headless::ReadPixel(c.x, c.y), (Headless::Rgb{255, 255, 0}));  // hot spot 3, 3
            // With that hot spot the 8-pixel arrow covers x - 3 to x + 4: at 100 that is 97 to
            // 104, so 104 is yellow and 96 black.
            EXPECT_EQ(Headless::ReadPixel(c.x + 4, c.y + 4), (Headless::Rgb{255, 255, 0}));
            // Keeps the case at 0, 0 from reading left of the frame.
            if (c.x >= 4) {
                EXPECT_EQ(Headless::ReadPixel(c.x - 4, c.y), kBlack);
            }
        }
    }
}

TEST_F(PlayDrawingTest, TheRedealBannerRunsItsFramesAndRestartsFromTheBeginning) {
    int frames = 0;
    StartRedealBanner();
    // A negative angle means hidden. The limit of 1000 ends the loop should the banner never hide.
    while (bannerAngle >= 0.0f && frames < 1000) {
        DrawRedealBanner();
        ++frames;
    }
    EXPECT_EQ(frames, 194);
    DrawRedealBanner();
    EXPECT_LT(bannerAngle, 0.0f);  // hidden stays hidden

    // A re-deal while a banner still fades starts it again from zoom and opacity 0.
    StartRedealBanner();
    // 150 is short of the 194 frames a whole run takes, so the banner still shows when it is
    // started again.
    for (int i = 0; i < 150; ++i) DrawRedealBanner();
    StartRedealBanner();
    DrawRedealBanner();
    EXPECT_EQ(bannerAngle, 276.0f);
    EXPECT_FLOAT_EQ(bannerScale, 0.01f);
    EXPECT_FLOAT_EQ(bannerAlpha, 0.002f);
}
