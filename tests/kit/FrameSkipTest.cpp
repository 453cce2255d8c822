// Frames drawn late and skipped when they repeat: a repeated frame is reported
// unchanged and keeps its pixels, any difference is drawn, and whatever reads the
// frame or drops a texture first gets the drawing done so far.
#include "KitTestSupport.h"

namespace {

using kittest::kBlack;
using kittest::Pixel;
using kittest::Rgba;
using Rgb = Headless::Rgb;

constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kYellow{255, 255, 0};

// Red on its left half, clear on its right half, so a mirror shows.
Rgba HalfRed(int x, int) { return x < 16 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 0}; }

class FrameSkipTest : public kittest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        background_ = LoadTga("back.tga", 640, 480, 24, [](int, int) { return Rgba{0, 0, 255, 255}; });
        sprite_ = LoadTga("sprite.tga", 32, 32, 32, HalfRed);
    }
    // A menu-like frame: the whole screen painted, a sprite and a fill over it.
    void DrawScene(int spriteX) {
        KGraphic::ResetView();
        background_->Blit(0, 0, 640, 480, 0, 0);
        sprite_->BlitAlpha(0, 0, 32, 32, spriteX, 100);
        KGraphic::FillRect(300, 300, 340, 340, 1, 1, 0, 1);
    }
    KGraphic* background_ = nullptr;
    KGraphic* sprite_ = nullptr;
};

TEST_F(FrameSkipTest, RepeatedFrameIsReportedUnchangedAndKeepsItsPixels) {
    DrawScene(100);
    KScreen::Flip(true);
    EXPECT_TRUE(Headless::LastPresentChanged());
    const std::vector<uint8_t> first = Headless::ReadFrame();
    const int presents = Headless::PresentCount();

    DrawScene(100);
    KScreen::Flip(true);
    EXPECT_FALSE(Headless::LastPresentChanged());
    EXPECT_EQ(Headless::PresentCount(), presents + 1);  // still presented and paced
    EXPECT_EQ(Headless::ReadFrame(), first);
    EXPECT_EQ(Pixel(100, 100), kRed);
    EXPECT_EQ(Pixel(320, 320), kYellow);
    EXPECT_EQ(Pixel(99, 100), kBlue);
    EXPECT_EQ(Pixel(120, 100), kBlue);
}

TEST_F(FrameSkipTest, AnyDifferenceFromTheLastFrameIsDrawn) {
    struct Case {
        const char* name;
        std::function<void()> second;  // drawn after DrawScene(100) was presented
        int x, y;
        Rgb expected;
    } cases[] = {
        {"sprite one pixel further", [&] { DrawScene(101); }, 116, 100, kRed},
        {"mirrored sprite",
         [&] {
             KGraphic::ResetView();
             background_->Blit(0, 0, 640, 480, 0, 0);
             sprite_->BlitAlpha(0, 0, 32, 32, 100, 100, true, false);
             KGraphic::FillRect(300, 300, 340, 340, 1, 1, 0, 1);
         },
         125, 110, kRed},
        {"fill of another colour",
         [&] {
             KGraphic::ResetView();
             background_->Blit(0, 0, 640, 480, 0, 0);
             sprite_->BlitAlpha(0, 0, 32, 32, 100, 100);
             KGraphic::FillRect(300, 300, 340, 340, 0, 0, 0, 1);
         },
         320, 320, kBlack},
        {"sprite reloaded with other pixels",
         [&] {
             std::string path = dir_.File("yellow.tga");
             kittest::WriteTga(path, 32, 32, 32, [](int, int) { return Rgba{255, 255, 0, 255}; });
             ASSERT_TRUE(sprite_->LoadPicture(path.c_str(), true, false, true));
             DrawScene(100);
         },
         110, 110, kYellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sprite_ = LoadTga("sprite.tga", 32, 32, 32, HalfRed);
        for (int frame = 0; frame < 2; ++frame) {
            DrawScene(100);
            KScreen::Flip(true);
        }
        ASSERT_FALSE(Headless::LastPresentChanged());
        c.second();
        KScreen::Flip(true);
        EXPECT_TRUE(Headless::LastPresentChanged());
        EXPECT_EQ(Pixel(c.x, c.y), c.expected);
    }
}

// A frame that only blends over the last one builds on its pixels, so drawing it
// again is not the same frame: it is never skipped.
TEST_F(FrameSkipTest, FrameThatBlendsOverTheLastOneIsAlwaysDrawn) {
    uint8_t lastRed = 0;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        KGraphic::ResetView();
        KGraphic::FillRect(0, 0, 640, 480, 0.25f, 0, 0, 0.5f);
        KScreen::Flip(true);
        EXPECT_TRUE(Headless::LastPresentChanged());
        const uint8_t red = Pixel(320, 240).r;
        EXPECT_GT(red, lastRed);
        lastRed = red;
    }
}

TEST_F(FrameSkipTest, GrabScreenSeesEverythingDrawnSoFar) {
    DrawScene(200);
    KGraphic grab;
    ASSERT_TRUE(grab.GrabScreen());
    KGraphic::SetView(0, 0, 0, 1, true);
    EXPECT_EQ(Pixel(210, 110), kBlack);
    grab.Blit(0, 0, 640, 480, 0, 0);
    EXPECT_EQ(Pixel(210, 110), kRed);
    EXPECT_EQ(Pixel(320, 320), kYellow);
    EXPECT_EQ(Pixel(10, 10), kBlue);
}

// Freed mid-frame, a picture's texture name may come back for the next picture:
// what was drawn with the old one must have gone out first.
TEST_F(FrameSkipTest, PictureFreedMidFrameKeepsWhatItDrew) {
    KGraphic::ResetView();
    background_->Blit(0, 0, 640, 480, 0, 0);
    sprite_->BlitAlpha(0, 0, 32, 32, 100, 100);
    sprite_->FreePicture();
    KGraphic* yellow = LoadTga("yellow.tga", 32, 32, 32, [](int, int) { return Rgba{255, 255, 0, 255}; });
    yellow->BlitAlpha(0, 0, 32, 32, 200, 100);
    sprite_->BlitAlpha(0, 0, 32, 32, 300, 100);  // no texture any more: draws nothing
    KScreen::Flip(true);
    EXPECT_TRUE(Headless::LastPresentChanged());
    EXPECT_EQ(Pixel(110, 110), kRed);
    EXPECT_EQ(Pixel(210, 110), kYellow);
    EXPECT_EQ(Pixel(310, 110), kBlue);
}

}  // namespace
