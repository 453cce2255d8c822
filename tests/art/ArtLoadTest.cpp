// Every generated file loads through the kit's own loaders on the headless
// platform: pictures through the TGA reader or the platform's BMP path, sounds
// through the sample loader on the dummy audio driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <SDL.h>

#include "kit/KGraphic.h"
#include "kit/KSample.h"
#include "kit/KScreen.h"
#include "kit/platform/headless/Headless.h"
#include "common/DataFiles.h"
#include "tests/art/ArtFiles.h"

using namespace arttest;

namespace {

class ArtLoad : public testing::Test {
protected:
    void SetUp() override {
        Headless::Reset();
        screen_ = new KScreen();
        ASSERT_TRUE(screen_->CreateGameWindow(640, 480, 16, true, "Zirp"));
    }
    void TearDown() override {
        delete screen_;
        Headless::Reset();
    }
    KScreen* screen_ = nullptr;
};

// The texels the kit made match the file's pixels, top row first: this catches a
// picture stored upside down or a BMP whose row padding shears it.
TEST_F(ArtLoad, EveryPictureLoadsUprightThroughTheKit) {
    for (const char* name : DataFiles::kPictures) {
        SCOPED_TRACE(name);
        std::string path = DataFiles::ProgramFilePath(BinDir(), name);
        std::string n = name;
        Picture expected = n.substr(n.size() - 4) == ".bmp" ? ReadBmp(path) : ReadTga(path);
        ASSERT_TRUE(expected.Ok());
        KGraphic picture;
        ASSERT_TRUE(picture.LoadPicture(path.c_str(), true, true, true));
        EXPECT_TRUE(Headless::MessageBoxes().empty());
        ASSERT_EQ(int(picture.GetWidth()), expected.width);
        ASSERT_EQ(int(picture.GetHeight()), expected.height);
        const uint8_t* texels = picture.GetKeptPixels();
        ASSERT_NE(texels, nullptr);
        int side = int(picture.GetTextureSide());
        long mismatches = 0;
        for (int y = 0; y < expected.height; ++y)
            for (int x = 0; x < expected.width; ++x) {
                const uint8_t* t = texels + (size_t(y) * side + x) * 4;
                const uint8_t* e = expected.At(x, y);
                for (int k = 0; k < 4; ++k) mismatches += t[k] != e[k];
            }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(ArtLoad, EverySoundLoadsThroughTheSampleLoader) {
    for (const char* name : DataFiles::kSounds) {
        SCOPED_TRACE(name);
        KSample sample;
        std::string path = DataFiles::ProgramFilePath(BinDir(), name);
        EXPECT_TRUE(sample.Load(path.c_str(), false)) << sample.GetLastError();
    }
}

// The window icon goes through SDL's own BMP reader, which keeps alpha only for a
// 32-bit file whose header carries an alpha mask.
TEST(ArtIcon, SdlKeepsTheIconsAlpha) {
    std::string path = DataFiles::ProgramFilePath(BinDir(), DataFiles::kIcon);
    SDL_Surface* icon = SDL_LoadBMP(path.c_str());
    ASSERT_NE(icon, nullptr) << SDL_GetError();
    EXPECT_EQ(icon->w, 64);
    EXPECT_EQ(icon->h, 64);
    ASSERT_NE(icon->format->Amask, 0u);
    auto alphaAt = [&](int x, int y) {
        Uint8 r, g, b, a;
        Uint32 pixel =
            *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(icon->pixels) + y * icon->pitch + x * 4);
        SDL_GetRGBA(pixel, icon->format, &r, &g, &b, &a);
        return a;
    };
    EXPECT_EQ(alphaAt(0, 0), 0);
    EXPECT_EQ(alphaAt(32, 32), 255);
    SDL_FreeSurface(icon);
}

}  // namespace
