// Drawing on real pixels of the offscreen frame: copies, culling, mirrors, the
// transformed copy, fills and the frame grab.
#include <GL/gl.h>

#include "KitTestSupport.h"

namespace {

using kittest::kBlack;
using kittest::Pixel;
using kittest::Rgba;
using Rgb = Headless::Rgb;

// Every pixel of a 640 x 480 picture differs from its neighbours.
Rgba Pattern(int x, int y) { return {uint8_t(x * 7 + y), uint8_t(y * 5 + (x >> 3)), uint8_t((x ^ y) * 3), 255}; }

// Drops alpha, since a frame read back holds only red, green and blue.
Rgb PatternRgb(int x, int y) {
    Rgba c = Pattern(x, y);
    return {c[0], c[1], c[2]};
}

Rgba Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return {r, g, b, a}; }

class DrawingTest : public kittest::ScreenTest {};

// A shift of even part of a texel would mix neighbours under the linear filter or pick the wrong
// one under nearest. Because neighbouring pixels of the pattern differ, either would show.
TEST_F(DrawingTest, FullScreenBlitIsOneTexelPerPixelWithEitherFilter) {
    for (bool linear : {false, true}) {
        SCOPED_TRACE(linear ? "linear" : "nearest");
        KGraphic::SetTextureFiltering(linear);
        KGraphic* picture = LoadTga(linear ? "l.tga" : "n.tga", 640, 480, 24, Pattern);
        // Ends the test if the picture did not load, before the pointer is used.
        ASSERT_TRUE(loaded_);
        KGraphic::SetView(0, 0, 0, 1, true);
        picture->Blit(0, 0, 640, 480, 0, 0);
        std::vector<uint8_t> frame = Headless::ReadFrame();
        // 640 * 480 * 3 = 921600 bytes; the loops below index the frame without further checks.
        ASSERT_EQ(frame.size(), 640u * 480u * 3u);
        int wrong = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                // Rows run from the top, three bytes per pixel: pixel (2, 1) starts at (640 + 2) *
                // 3 = 1926.
                const uint8_t* p = &frame[(size_t(y) * 640 + x) * 3];
                // The count goes up only on a mismatch, because && stops early on a match. Each
                // wrong pixel is counted but only the first four are reported, so a broken blit
                // does not flood the log.
                if (Rgb{p[0], p[1], p[2]} != PatternRgb(x, y) && ++wrong < 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The three copies place a 32 x 32 source on exactly 32 x 32 pixels.
TEST_F(DrawingTest, CopyOf32By32CoversExactlyItsPixels) {
    KGraphic* red = LoadTga("red.tga", 32, 32, 32, [](int, int) { return Solid(255, 0, 0); });
    struct Case {
        const char* name;
        // A function taking just the position lets three calls with different arguments share one
        // set of probes.
        std::function<void(int, int)> draw;
    } cases[] = {
        {"Blit", [&](int dx, int dy) { red->Blit(0, 0, 32, 32, dx, dy); }},
        {"BlitAlpha", [&](int dx, int dy) { red->BlitAlpha(0, 0, 32, 32, dx, dy); }},
        {"BlitTransformed", [&](int dx, int dy) { red->BlitTransformed(0, 0, 32, 32, dx, dy, 0, 1, 1); }},
    };
    const Rgb kRed{255, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KGraphic::SetView(0, 0, 0, 1, true);
        c.draw(100, 50);
        // Placed at (100, 50), the copy must reach its last pixel at 100 + 31 = 131 and 50 + 31 =
        // 81. The probes after that lie one pixel outside each of the four sides.
        EXPECT_EQ(Pixel(100, 50), kRed);
        EXPECT_EQ(Pixel(131, 81), kRed);
        EXPECT_EQ(Pixel(99, 60), kBlack);
        EXPECT_EQ(Pixel(132, 60), kBlack);
        EXPECT_EQ(Pixel(110, 49), kBlack);
        EXPECT_EQ(Pixel(110, 82), kBlack);
    }
}

// Culling happens before any GL call, so a culled copy leaves blending off (read where
// GL draws).
TEST_F(DrawingTest, BlitAlphaCullsOnlyWhollyOffScreenRectangles) {
    KGraphic* green = LoadTga("green.tga", 32, 32, 32, [](int, int) { return Solid(0, 255, 0); });
    struct Case {
        int dx, dy;
        bool issuesQuad;
        int visibleColumns;  // columns of the frame's left edge that turn green
    } cases[] = {
        {641, 10, false, 0}, {640, 10, true, 0}, {-32, 10, true, 0}, {-33, 10, false, 0}, {-31, 10, true, 1},
        {10, 481, false, 0}, {10, 480, true, 0}, {10, -32, true, 0}, {10, -33, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        KGraphic::SetView(0, 0, 0, 1, true);
        glDisable(GL_BLEND);
        green->BlitAlpha(0, 0, 32, 32, c.dx, c.dy);
        std::vector<uint8_t> frame = Headless::ReadFrame();  // issues the recorded drawing
        if (kittest::OnGl()) {
            EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.issuesQuad);
        }
        int greenPixels = 0;
        for (size_t i = 1; i < frame.size(); i += 3) greenPixels += frame[i] != 0;
        EXPECT_EQ(greenPixels, c.visibleColumns * 32);
    }
}

TEST_F(DrawingTest, MirrorFlagsFlipTheSource) {
    // Red tells the source column and green the source row, up to 31 * 8 = 248 without wrapping,
    // so a wrong pixel shows where it was taken from.
    KGraphic* picture =
        LoadTga("p.tga", 32, 32, 24, [](int x, int y) { return Solid(uint8_t(x * 8), uint8_t(y * 8), 77); });
    struct Case {
        bool h, v;
        // Maps a column of the copy to the source column expected there: mirrored, column 3 shows
        // source column 28, whose red is 224.
        int (*sourceX)(int);
        int (*sourceY)(int);
    } cases[] = {
        {false, false, [](int x) { return x; }, [](int y) { return y; }},
        {true, false, [](int x) { return 31 - x; }, [](int y) { return y; }},
        {false, true, [](int x) { return x; }, [](int y) { return 31 - y; }},
        // both flags together turn the rectangle by 180 degrees
        {true, true, [](int x) { return 31 - x; }, [](int y) { return 31 - y; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mirror h " << c.h << " v " << c.v);
        // The picture is opaque, so the plain and the blended copy must give the same pixels.
        for (int op = 0; op < 2; ++op) {
            KGraphic::SetView(0, 0, 0, 1, true);
            if (op == 0)
                picture->Blit(0, 0, 32, 32, 200, 100, c.h, c.v);
            else
                picture->BlitAlpha(0, 0, 32, 32, 200, 100, c.h, c.v);
            // Every third row and column is enough to tell a flip, and keeps it to 11 by 11 reads
            // for each copy.
            for (int y = 0; y < 32; y += 3) {
                for (int x = 0; x < 32; x += 3) {
                    Rgb expected{uint8_t(c.sourceX(x) * 8), uint8_t(c.sourceY(y) * 8), 77};
                    ASSERT_EQ(Pixel(200 + x, 100 + y), expected) << "op " << op << " at " << x << "," << y;
                }
            }
        }
    }
}

// The copy is placed at (100, 100), so its centre is at 116 and zoom works about that point. Zoom
// 2 makes 64 pixels, from 84 up to 148; zoom 0.5 makes 16, from 108 up to 124. The probes sit on
// both sides of those edges.
TEST_F(DrawingTest, BlitTransformedZoomAlphaAndAngle) {
    KGraphic* white = LoadTga("w.tga", 32, 32, 32, [](int, int) { return Solid(255, 255, 255); });
    // Its own alpha of 128 times the copy's 0.5 leaves 64 over black.
    KGraphic* halfAlpha = LoadTga("h.tga", 32, 32, 32, [](int, int) { return Solid(255, 255, 255, 128); });
    struct Case {
        const char* name;
        KGraphic* picture;
        float angle, zoom, alpha;
        int probeX, probeY;
        int expected;  // grey level at the probe, within 1
    } cases[] = {
        {"zoom 0 draws nothing", white, 0, 0, 1, 116, 116, 0},
        {"alpha 0 draws nothing", white, 0, 1, 0, 116, 116, 0},
        {"negative alpha draws nothing", white, 0, 1, -0.5f, 116, 116, 0},
        {"alpha 0.5 halves the picture", white, 0, 1, 0.5f, 116, 116, 128},
        {"alpha scales the picture's own", halfAlpha, 0, 1, 0.5f, 116, 116, 64},
        {"zoom 2 grows about the centre", white, 0, 2, 1, 84, 84, 255},
        {"zoom 2, just outside", white, 0, 2, 1, 83, 116, 0},
        {"zoom 0.5 shrinks about the centre", white, 0, 0.5f, 1, 107, 116, 0},
        {"zoom 0.5, inside", white, 0, 0.5f, 1, 108, 108, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KGraphic::SetView(0, 0, 0, 1, true);
        c.picture->BlitTransformed(0, 0, 32, 32, 100, 100, c.angle, c.zoom, c.alpha);
        Rgb got = Pixel(c.probeX, c.probeY);
        // Half of 255 is 127.5, so rounding either way has to be accepted.
        EXPECT_NEAR(got.r, c.expected, 1);
        EXPECT_NEAR(got.g, c.expected, 1);
    }
}

// Half a turn about the centre sends pixel (x, y) of the 32 x 16 picture to (31 - x, 15 - y), just
// what both mirrors do. The frames are compared exactly, so the turned corners may not be off by a
// pixel.
TEST_F(DrawingTest, BlitTransformedAt180DegreesEqualsBothMirrors) {
    KGraphic* picture =
        LoadTga("p.tga", 32, 16, 24, [](int x, int y) { return Solid(uint8_t(x * 8), uint8_t(y * 16), 9); });
    picture->BlitAlpha(0, 0, 32, 16, 100, 100, true, true);
    std::vector<uint8_t> mirrored = Headless::ReadFrame();
    // Clears the mirrored copy away, or it would show through wherever the turned one failed to
    // draw.
    KGraphic::SetView(0, 0, 0, 1, true);
    picture->BlitTransformed(0, 0, 32, 16, 100, 100, 180, 1, 1);
    EXPECT_EQ(Headless::ReadFrame(), mirrored);
}

// An odd width spans -(w - 1) / 2 .. (w + 1) / 2 about the centre.
TEST_F(DrawingTest, BlitTransformedOddWidthTruncatesTheLeftEdge) {
    // centre 116.5, edges 100.5 and 133.5: pixels 100..132, as BlitAlpha would cover
    KGraphic* picture = LoadTga("odd.tga", 33, 8, 24, [](int, int) { return Solid(0, 200, 0); });
    picture->BlitTransformed(0, 0, 33, 8, 100, 100, 0, 1, 1);
    const Rgb kGreen{0, 200, 0};
    // Row 103 is inside the copy's rows 100 to 107, so only the columns decide these four probes.
    EXPECT_EQ(Pixel(99, 103), kBlack);
    EXPECT_EQ(Pixel(100, 103), kGreen);
    EXPECT_EQ(Pixel(132, 103), kGreen);
    EXPECT_EQ(Pixel(133, 103), kBlack);
}

TEST_F(DrawingTest, FillRectPaintsOpaqueAndAddsTranslucent) {
    struct Case {
        const char* name;
        float under;  // grey painted first, opaque
        float red, green, blue, alpha;
        Rgb expected;
    } cases[] = {
        {"opaque paints the colour", 0.5f, 0.0f, 1.0f, 0.0f, 1.0f, {0, 255, 0}},
        {"half brightens grey by half the colour", 0.5f, 0.4f, 0.2f, 0.0f, 0.5f, {179, 153, 128}},
        {"half black leaves the grey", 0.5f, 0.0f, 0.0f, 0.0f, 0.5f, {128, 128, 128}},
        {"never darkens", 0.8f, 0.0f, 0.0f, 0.0f, 0.9f, {204, 204, 204}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KGraphic::SetView(0, 0, 0, 1, true);
        KGraphic::FillRect(0, 0, 640, 480, c.under, c.under, c.under, 1.0f);
        KGraphic::FillRect(10, 20, 30, 40, c.red, c.green, c.blue, c.alpha);
        Rgb inside = Pixel(10, 20);
        EXPECT_NEAR(inside.r, c.expected.r, 1);
        EXPECT_NEAR(inside.g, c.expected.g, 1);
        EXPECT_NEAR(inside.b, c.expected.b, 1);
        EXPECT_EQ(Pixel(29, 39), inside);
        EXPECT_EQ(Pixel(30, 39), Pixel(5, 5));
        EXPECT_EQ(Pixel(29, 40), Pixel(5, 5));
        if (kittest::OnGl()) {
            EXPECT_NE(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
            EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
        }
    }
}

TEST_F(DrawingTest, GrabScreenThenBlitReproducesTheFrameUpright) {
    // An asymmetric frame: a flip or a shift would show.
    KGraphic::FillRect(0, 0, 640, 480, 0.1f, 0.2f, 0.3f, 1.0f);
    KGraphic::FillRect(0, 0, 100, 50, 1.0f, 0.0f, 0.0f, 1.0f);
    KGraphic::FillRect(600, 400, 640, 480, 0.0f, 1.0f, 0.0f, 1.0f);
    KGraphic* picture =
        LoadTga("p.tga", 64, 64, 24, [](int x, int y) { return Solid(uint8_t(x * 4), uint8_t(y * 4), 0); });
    picture->Blit(0, 0, 64, 64, 300, 200);
    std::vector<uint8_t> before = Headless::ReadFrame();

    KGraphic grab;
    ASSERT_TRUE(grab.GrabScreen());
    EXPECT_EQ(grab.GetWidth(), 640.0f);
    EXPECT_EQ(grab.GetHeight(), 480.0f);
    // The texture is a square with a power of two as its side, and 1024 is the first that holds
    // 640 columns. The frame fills only part of it; the rest is the margin tested at the end.
    EXPECT_EQ(grab.GetTextureSide(), 1024.0f);
    KGraphic::SetView(0, 0, 0, 1, true);
    // Makes sure the old frame is gone, so an equal frame afterwards can only have come from the
    // grab.
    ASSERT_EQ(Pixel(0, 0), kBlack);
    grab.Blit(0, 0, 640, 480, 0, 0);
    EXPECT_TRUE(Headless::ReadFrame() == before);
    // Red at the top left and green at the bottom right would change places or vanish if the grab
    // were upside down or mirrored.
    EXPECT_EQ(Pixel(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(639, 479), (Rgb{0, 255, 0}));
    // The square's margin beside and below the frame holds nothing of it.
    grab.Blit(640, 0, 1024, 480, 0, 0);   // beside it, to x 383
    // This copy fills columns 384 to 639 and the one before it columns 0 to 383, each 480 rows
    // high, so together they replace the whole frame. The probes below include corners of both
    // halves.
    grab.Blit(0, 480, 256, 960, 384, 0);  // below it, from x 384
    for (const auto& [x, y] : {std::pair{0, 0}, {383, 0}, {200, 100}, {383, 479}, {384, 0}, {639, 479}}) {
        EXPECT_EQ(Pixel(x, y), kBlack) << x << "," << y;
    }
}

// A picture in the upper part of its square is stored in fewer rows than the square;
// one with a kept copy keeps the whole square. Both must draw the same pixels, with
// either filter, turned and zoomed, mirrored, and from beyond the picture's rows.
TEST_F(DrawingTest, ShortTextureDrawsTheSamePixelsAsTheSquare) {
    // Alpha varies from pixel to pixel as well, so a wrongly sampled row shows in blended copies
    // even where the colours are close.
    auto translucent = [](int x, int y) {
        return Rgba{uint8_t(x * 7 + y), uint8_t(y * 5 + x), uint8_t((x ^ y) * 3), uint8_t(x * 11 + y * 3)};
    };
    using Draw = std::function<void(KGraphic&)>;
    // Each entry draws on a prepared frame and is run once with either texture. Source rectangles
    // that reach past the picture's height matter most: there the short texture has no rows, yet
    // must look like the empty part of the square.
    const std::pair<const char*, Draw> draws[] = {
        {"blit", [](KGraphic& p) { p.Blit(0, 0, 100, 60, 10, 10); }},
        {"blended, mirrored", [](KGraphic& p) { p.BlitAlpha(0, 0, 100, 60, 200, 100, true, true); }},
        {"beyond the rows", [](KGraphic& p) { p.BlitAlpha(0, 30, 100, 200, 300, 50, false, true); }},
        {"turned and zoomed",
         [](KGraphic& p) {
             p.BlitTransformed(0, 0, 100, 60, 100, 200, 33.0f, 1.7f, 0.8f);
             p.BlitTransformed(0, 0, 100, 60, 400, 300, 271.5f, 0.45f, 1.0f, true, false);
             p.BlitTransformed(0, 0, 100, 60, 300, 250, 180.0f, 3.2f, 0.6f);
         }},
        {"zoomed beyond the rows", [](KGraphic& p) { p.BlitTransformed(10, 40, 90, 90, 250, 150, 12.0f, 2.5f, 1.0f); }},
    };
    // 64 rows fill the lower half's top exactly: the spare margin row keeps the square.
    const std::pair<int, float> heights[] = {{60, 64.0f}, {64, 128.0f}};
    // Two filters, two heights and five draws make 20 comparisons.
    for (bool linear : {false, true})
        for (const auto& [height, rows] : heights) {
            KGraphic::SetTextureFiltering(linear);
            const std::string file = std::to_string(height) + (linear ? "l" : "n");
            // The two are loaded from equal pixels and differ only in the last argument, which
            // keeps a copy and with it the full square.
            KGraphic* stored = LoadTga(file + "s.tga", 100, height, 32, translucent);
            KGraphic* square = LoadTga(file + "q.tga", 100, height, 32, translucent, true);
            ASSERT_EQ(stored->GetTextureSide(), 128.0f);
            EXPECT_EQ(stored->GetTextureRows(), rows);
            // The reference must really be the full square, or two short textures would be
            // compared with each other.
            ASSERT_EQ(square->GetTextureRows(), 128.0f);
            for (const auto& [name, draw] : draws) {
                SCOPED_TRACE(testing::Message()
                             << name << ", " << height << " rows" << (linear ? ", linear" : ", nearest"));
                std::vector<uint8_t> frames[2];
                for (int which = 0; which < 2; ++which) {
                    KGraphic::SetView(0, 0, 0, 1, true);
                    // The same coloured ground goes under both draws, so differences in alpha show
                    // as well as differences in colour.
                    KGraphic::FillRect(0, 0, 640, 480, 0.2f, 0.4f, 0.1f, 1.0f);
                    draw(which == 0 ? *stored : *square);
                    frames[which] = Headless::ReadFrame();
                }
                KGraphic::SetView(0, 0, 0, 1, true);
                KGraphic::FillRect(0, 0, 640, 480, 0.2f, 0.4f, 0.1f, 1.0f);
                // The ground alone must differ from the frame with the picture; otherwise two
                // draws that both showed nothing would count as equal.
                ASSERT_FALSE(Headless::ReadFrame() == frames[1]);  // the draw shows
                long differing = 0;
                // Counts the differing bytes, so a failure tells a few stray pixels from a wholly
                // different picture.
                for (size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] != frames[1][i];
                EXPECT_EQ(differing, 0);
            }
        }
}

TEST_F(DrawingTest, PictureWithoutTextureDrawsNothing) {
    KGraphic empty;
    // Grey instead of black, so that a copy painting black would be noticed too.
    KGraphic::FillRect(0, 0, 640, 480, 0.25f, 0.25f, 0.25f, 1.0f);
    std::vector<uint8_t> before = Headless::ReadFrame();
    // The frame is not cleared between the two reads, so anything one of the three copies adds is
    // still there to be compared.
    empty.Blit(0, 0, 64, 64, 10, 10);
    empty.BlitAlpha(0, 0, 64, 64, 10, 10);
    empty.BlitTransformed(0, 0, 64, 64, 10, 10, 0, 1, 1);
    EXPECT_TRUE(Headless::ReadFrame() == before);
}

}  // namespace
