// The board's drawing read back from the offscreen frame, with small test pictures.
#include "tests/board/BoardTestSupport.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "common/PlayAssets.h"
#include "testing/TempFolder.h"
#include "testing/TestFiles.h"

namespace boardtest {
namespace {

using Rgb = Headless::Rgb;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGemRed{255, 0, 0};
constexpr Rgb kFrameGreen{0, 255, 0};
constexpr Rgb kLitYellow{255, 255, 0};
constexpr Rgb kCursorBlue{0, 0, 200};
// Gems are 40 pixels wide on a pitch of 42, which leaves two pixels free between neighbours. The
// marker and cursor pictures are 44 wide, so they reach into the next cell.
constexpr int kGemSide = 40;
constexpr int kOverlaySide = 10;

// The drawing goes to the offscreen display, open for the whole program.
class DisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        screen_ = std::make_unique<KScreen>();
        screen_->CreateGameWindow(640, 480, 16, true, "Zirp");
    }
    void TearDown() override { screen_.reset(); }

private:
    std::unique_ptr<KScreen> screen_;
};

// The variable exists for its initializer, which registers the environment before main runs the
// tests. GoogleTest takes ownership of the object, calls SetUp before the first test and TearDown
// after the last.
[[maybe_unused]] ::testing::Environment* const display = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

// The test's pictures, in a folder removed when the test program ends.
const testfiles::TempFolder& PictureFolder() {
    // Built on first use and destroyed at program exit, so every picture of a run shares one
    // folder. A name used again, as the fixture does for each test, writes to the same path.
    static const testfiles::TempFolder folder("board");
    return folder;
}

// An uncompressed 32-bit TGA, stored bottom-up; colourOf(x, y) with y from the top.
std::string WriteTga(const std::string& name, int width, int height, const std::function<Rgb(int, int)>& colourOf) {
    const std::string path = PictureFolder().File(name);
    // EXPECT rather than ASSERT, because an ASSERT can only return from a void function. After a
    // failed write the path is still returned, and the failure stands in the report.
    EXPECT_TRUE(testfiles::WriteTga(path, width, height, 32, [&](int x, int y) {
        const Rgb c = colourOf(x, y);
        return testfiles::Rgba{c.r, c.g, c.b, 255};
    }));
    return path;
}

KGraphic* SolidPicture(const std::string& name, int width, int height, Rgb colour) {
    const std::string path = WriteTga(name, width, height, [&](int, int) { return colour; });
    // The caller owns the picture. The fixture's TearDown deletes those that SetUp stores in
    // PlayAssets.
    auto* picture = new KGraphic();
    EXPECT_TRUE(picture->LoadPicture(path.c_str(), true, false, true));
    return picture;
}

struct OverlayCase {
    SpecialKind special;
    // Points at the PlayAssets variable, not at a picture: the table is built before any picture
    // is loaded, and SetUp fills in the variable through this pointer. Null marks a special that
    // is expected to draw nothing over the gem.
    KGraphic** picture;
    Rgb colour;
    int dx, dy;  // from the gem's corner; none when picture is null
};

// Each overlay has a colour of its own, and the five blends with the red gem differ too, so a
// picture drawn for the wrong special fails the colour check.
const OverlayCase kOverlayCases[] = {
    {SpecialKind::None, nullptr, {}, 0, 0},
    {SpecialKind::Bomb, &PlayAssets::bombOverlay, {0, 0, 255}, 6, 5},
    {SpecialKind::Horizontal, &PlayAssets::rowOverlay, {0, 255, 255}, 6, 7},
    {SpecialKind::Vertical, &PlayAssets::columnOverlay, {255, 0, 255}, 5, 5},
    {SpecialKind::Cross, &PlayAssets::crossOverlay, {255, 255, 255}, 6, 6},
    {SpecialKind::Inert, nullptr, {}, 0, 0},
    {SpecialKind::Question, &PlayAssets::questionOverlay, {0, 255, 0}, 6, 5},
};

// Loads small solid pictures into the PlayAssets globals for each test and empties the board. Only
// gem kind 0 gets a picture here, so a test that places another kind must supply one.
class DrawBoardTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        PlayAssets::gemPictures[0] = SolidPicture("board-gem.tga", kGemSide, kGemSide, kGemRed);
        PlayAssets::selectionFrame = SolidPicture("board-select.tga", 44, 44, kFrameGreen);
        PlayAssets::boardCursor = SolidPicture("board-cursor.tga", 44, 44, kCursorBlue);
        // Counts only the rows that have a picture, so the files are numbered 0 to 4 although the
        // table has seven rows.
        int n = 0;
        for (const OverlayCase& overlay : kOverlayCases)
            if (overlay.picture)
                *overlay.picture = SolidPicture("board-overlay" + std::to_string(n++) + ".tga", kOverlaySide,
                                                kOverlaySide, overlay.colour);
        // One board cell holding the only gem.
        for (Cell& cell : board.cells) cell = Cell{};
    }
    void TearDown() override {
        delete PlayAssets::gemPictures[0];
        delete PlayAssets::selectionFrame;
        delete PlayAssets::boardCursor;
        // The globals outlive the fixture, so they are cleared after the deletes; otherwise later
        // code would find dangling pointers in them.
        PlayAssets::gemPictures[0] = PlayAssets::selectionFrame = PlayAssets::boardCursor = nullptr;
        for (const OverlayCase& overlay : kOverlayCases) {
            if (!overlay.picture) continue;
            delete *overlay.picture;
            *overlay.picture = nullptr;
        }
        BoardTest::TearDown();
    }
    // Sets only what makes a resting gem of kind 0 visible and leaves the other fields as they
    // were, so the cell should be cleared first. The returned reference is to the board's own
    // cell, for the one or two fields a case changes.
    static Cell& PlaceGem(int column, int row) {
        Cell& cell = board.At(column, row);
        cell.occupied = true;
        cell.kind = 0;
        cell.scale = 1.0f;
        return cell;
    }
    static void Draw() {
        // Has to come before each drawing: the cases draw one after another and expect black
        // around the gem, so nothing of the previous frame may remain.
        KGraphic::SetView(0, 0, 0, 1, true);
        DrawBoard();
    }
    static Rgb Half(Rgb over, Rgb under) {
        // Rounds halves up: 255 over 0 gives (255 + 0 + 1) / 2 = 128. The operands are promoted to
        // int, so the sum cannot overflow a byte.
        auto mix = [](int a, int b) { return uint8_t((a + b + 1) / 2); };
        return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b)};
    }
    static bool Near(Rgb a, Rgb b) {
        // Allows one step per channel for rounding in the blend. A half of 255 may come out as 127
        // or 128, and both pass.
        return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
    }
};

TEST_F(DrawBoardTest, AGemAtRestIsAPlainCopyWhereItsOffsetsPutIt) {
    struct Case {
        float offsetX, offsetY, fallOffset;
        int dx, dy;  // of the drawn corner from the cell's corner
    };
    // The fourth case adds both vertical offsets before truncating: 174 - 3.5 + 7 = 177.5 gives
    // 177, three pixels below the cell's top at 174.
    const Case cases[] = {
        {0, 0, 0, 0, 0},     {14, 0, 0, 14, 0}, {-20.5f, 0, 0, -21, 0},  // truncated after the sum: 176.5 gives 176
        {0, -3.5f, 7, 0, 3}, {0, 0, 35, 0, 35},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.offsetX << " " << test.offsetY << " " << test.fallOffset);
        for (Cell& cell : board.cells) cell = Cell{};
        Cell& cell = PlaceGem(3, 2);
        cell.offsetX = test.offsetX;
        cell.offsetY = test.offsetY;
        cell.fallOffset = test.fallOffset;
        Draw();
        // The gem of cell (0,0) has its corner at (71,90). These are literal numbers, so the
        // expected pixels do not follow the board's layout constants; cell (3,2) starts at
        // (197,174).
        const int x = 71 + 42 * 3 + test.dx, y = 90 + 42 * 2 + test.dy;
        EXPECT_EQ(Headless::ReadPixel(x, y), kGemRed);
        EXPECT_EQ(Headless::ReadPixel(x + kGemSide - 1, y + kGemSide - 1), kGemRed);
        // The pixels just outside the corners must stay black. Together with the red ones they fix
        // both position and size, so a shift by one pixel fails.
        EXPECT_EQ(Headless::ReadPixel(x - 1, y), kBlack);
        EXPECT_EQ(Headless::ReadPixel(x, y - 1), kBlack);
        EXPECT_EQ(Headless::ReadPixel(x + kGemSide, y + kGemSide - 1), kBlack);
    }
}

// Zoomed about the gem's centre and faded by its scale: a vanishing gem shrinks and
// fades, a pulsing gem at full size swells past its cell.
TEST_F(DrawBoardTest, AResizedOrPulsingGemIsZoomedAboutItsCentre) {
    struct Case {
        const char* name;
        float scale, phase;
        // Each bound stays a pixel or more clear of the computed edge, so edge rounding does not
        // matter. At half size the gem covers 10 to 29 of its 40 pixels, between 8 and 11. At 7/6
        // it is about 46.7 wide and reaches some 3.3 pixels past the corner, between -5 and -2.
        int inside, outside;  // from the cell's corner, along the gem's diagonal
        Rgb colour;
    };
    const Case cases[] = {
        {"vanishing, half size", 0.5f, 0.0f, 11, 8, Rgb{128, 0, 0}},
        {"pulsing at its widest, 7/6 of its size", 1.0f, 1.5707964f, -2, -5, kGemRed},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        for (Cell& cell : board.cells) cell = Cell{};
        Cell& cell = PlaceGem(5, 5);
        cell.scale = test.scale;
        cell.pulsePhase = test.phase;
        Draw();
        const int x0 = 71 + 42 * 5, y0 = 90 + 42 * 5;
        // Index of the gem's last pixel, used to mirror a distance to the opposite corner: 11 from
        // the start becomes 39 - 11 = 28. Checking both corners catches a zoom about a corner
        // instead of the centre.
        const int far = kGemSide - 1;
        EXPECT_TRUE(Near(Headless::ReadPixel(x0 + 20, y0 + 20), test.colour));
        EXPECT_TRUE(Near(Headless::ReadPixel(x0 + test.inside, y0 + test.inside), test.colour));
        EXPECT_TRUE(Near(Headless::ReadPixel(x0 + far - test.inside, y0 + far - test.inside), test.colour));
        EXPECT_EQ(Headless::ReadPixel(x0 + test.outside, y0 + test.outside), kBlack);
        EXPECT_EQ(Headless::ReadPixel(x0 + far - test.outside, y0 + far - test.outside), kBlack);
    }
}

TEST_F(DrawBoardTest, ASelectedGemShowsItsMarker) {
    PlaceGem(7, 1).selected = true;
    // An unselected gem, which the last check uses to show that the marker belongs to the selected
    // cell alone.
    PlaceGem(2, 6);
    Draw();
    const int x0 = 71 + 42 * 7, y0 = 90 + 42 * 1;
    EXPECT_EQ(Headless::ReadPixel(x0 - 1, y0 - 1), kFrameGreen);
    // The 44-pixel marker starts one pixel before the gem, so its last pixel is at -1 + 43 = 42.
    EXPECT_EQ(Headless::ReadPixel(x0 + 42, y0 + 42), kFrameGreen);
    EXPECT_EQ(Headless::ReadPixel(x0 - 2, y0 - 2), kBlack);
    EXPECT_EQ(Headless::ReadPixel(x0, y0), kGemRed);  // the gem lies over its marker
    EXPECT_EQ(Headless::ReadPixel(71 + 42 * 2 - 1, 90 + 42 * 6 - 1), kBlack);
}

// The cursor is drawn over every gem, the next column's too, and only while shown.
TEST_F(DrawBoardTest, TheKeyboardCursorLiesOverTheGemsWhileShown) {
    // The gem is selected so that the marker lies exactly under the cursor. With the cursor hidden
    // the corner pixels turn green, not black, which shows that the cursor covers the marker
    // instead of replacing it.
    PlaceGem(4, 2).selected = true;
    PlaceGem(5, 2);
    const int x0 = 71 + 42 * 4, y0 = 90 + 42 * 2;
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        boardCursor = BoardCursor{4, 2, shown};
        Draw();
        EXPECT_EQ(Headless::ReadPixel(x0 - 1, y0 - 1), shown ? kCursorBlue : kFrameGreen);
        EXPECT_EQ(Headless::ReadPixel(x0 + 5, y0 + 5), shown ? kCursorBlue : kGemRed);
        EXPECT_EQ(Headless::ReadPixel(x0 + 42, y0 + 42), shown ? kCursorBlue : kFrameGreen);
        // This column is both the cursor's last and the first of the gem in column 5. Blue here
        // means the cursor comes after the later cells as well; when hidden, that gem covers the
        // marker's edge and the pixel is red.
        EXPECT_EQ(Headless::ReadPixel(x0 + 42, y0 + 5), shown ? kCursorBlue : kGemRed) << "over the next column";
        EXPECT_EQ(Headless::ReadPixel(x0 + 42 + 1, y0 + 5), kGemRed);
        EXPECT_EQ(Headless::ReadPixel(x0 - 2, y0 - 2), kBlack);
    }
}

TEST_F(DrawBoardTest, SpecialsOneToFourAndSixHaveOverlays) {
    for (const OverlayCase& test : kOverlayCases) {
        SCOPED_TRACE(static_cast<int>(test.special));
        for (Cell& cell : board.cells) cell = Cell{};
        PlaceGem(1, 6).special = test.special;
        Draw();
        const int x = 71 + 42, y = 90 + 42 * 6;
        if (!test.picture) {
            // A grid of every third pixel is enough, since a 10-pixel overlay cannot fit between
            // the samples.
            for (int dy = 0; dy < kGemSide; dy += 3)
                for (int dx = 0; dx < kGemSide; dx += 3)
                    ASSERT_EQ(Headless::ReadPixel(x + dx, y + dy), kGemRed) << dx << "," << dy;
            continue;
        }
        // Overlays are expected at half strength over the gem: the blue bomb on red gives (128, 0,
        // 128).
        const Rgb blended = Half(test.colour, kGemRed);
        EXPECT_TRUE(Near(Headless::ReadPixel(x + test.dx, y + test.dy), blended));
        EXPECT_TRUE(Near(Headless::ReadPixel(x + test.dx + kOverlaySide - 1, y + test.dy + kOverlaySide - 1), blended));
        EXPECT_EQ(Headless::ReadPixel(x + test.dx - 1, y + test.dy), kGemRed);
        EXPECT_EQ(Headless::ReadPixel(x + test.dx, y + test.dy - 1), kGemRed);
        EXPECT_EQ(Headless::ReadPixel(x + test.dx + kOverlaySide, y + test.dy), kGemRed);
    }
}

TEST_F(DrawBoardTest, TheButtonUnderTheMouseIsLit) {
    // Plain grey on the screen's part of the sheet, yellow on the lit part below it.
    const std::string path = WriteTga("board-atlas.tga", 332, 946, [](int, int y) {
        return y >= 480 ? kLitYellow : Rgb{60, 60, 60};
    });
    // The fixture does not load the atlas, so this test creates it and deletes it at the end.
    PlayAssets::atlas = new KGraphic();
    ASSERT_TRUE(PlayAssets::atlas->LoadPicture(path.c_str(), true, false, true));

    struct Case {
        int mouseX, mouseY;
        int left, top, right, bottom;  // the lit rectangle, exclusive right and bottom; none if left < 0
    };
    // The mouse area includes its right and bottom edge while the lit rectangle excludes them: the
    // mouse at (247,465) lights a button whose last lit pixel is (246,464). The two misses are the
    // gap between the second and third button, at x 256, and one row below the bar, at y 466.
    const Case cases[] = {
        {70, 438, 70, 438, 170, 465}, {247, 465, 200, 438, 247, 465}, {300, 450, 265, 438, 330, 465},
        {256, 450, -1, 0, 0, 0},      {100, 466, -1, 0, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.mouseX << "," << test.mouseY);
        KGraphic::SetView(0, 0, 0, 1, true);
        Headless::SetMouse(test.mouseX, test.mouseY);
        // Reads the mouse and draws in the same call. The board is not drawn here, so any pixel
        // that is not lit stays black.
        UpdateButtonBar();
        if (test.left < 0) {
            // Row 450 crosses all three buttons, so one scan shows that none of them is lit.
            for (int x = 60; x < 340; x += 5) ASSERT_EQ(Headless::ReadPixel(x, 450), kBlack) << x;
            continue;
        }
        EXPECT_EQ(Headless::ReadPixel(test.left, test.top), kLitYellow);
        EXPECT_EQ(Headless::ReadPixel(test.right - 1, test.bottom - 1), kLitYellow);
        EXPECT_EQ(Headless::ReadPixel(test.left - 1, test.top), kBlack);
        EXPECT_EQ(Headless::ReadPixel(test.right, test.bottom - 1), kBlack);
        EXPECT_EQ(Headless::ReadPixel(test.left, test.bottom), kBlack);
    }
    delete PlayAssets::atlas;
    PlayAssets::atlas = nullptr;
}

}  // namespace
}  // namespace boardtest
