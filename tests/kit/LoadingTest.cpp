// Pictures becoming textures: sides, depths, the prefix, the BMP path, and files
// that must be refused without harm.
#include <GL/gl.h>
#include <sys/stat.h>

#include <cstring>

#include "KitTestSupport.h"

namespace {

using kittest::Rgba;

// Each channel is cut to its low eight bits, so wide pictures wrap: x = 29 gives 261, stored as 5.
// Neighbouring pixels still differ, so a flipped, shifted or sheared row shows up. In the 5 x 3
// pictures alpha peaks at 4 * 20 + 2 = 82, which cannot be mistaken for the opaque 255.
Rgba Gradient(int x, int y) { return {uint8_t(x * 9), uint8_t(y * 13), uint8_t(x + y), uint8_t(x * 20 + y)}; }

// Texel (x, y) of a kept copy, top row first, RGBA.
Rgba Texel(const KGraphic& picture, int x, int y) {
    int side = int(picture.GetTextureSide());
    // Rows are a full texture side apart, not a picture width: with side 8, texel (4, 2) starts at
    // byte (2 * 8 + 4) * 4 = 80. The pointer is not checked, so the picture must have been loaded
    // with keepPixels and not yet freed.
    const uint8_t* p = picture.GetKeptPixels() + (size_t(y) * side + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool AllZeroOutside(const KGraphic& picture, int width, int height) {
    int side = int(picture.GetTextureSide());
    // Walks the whole square and skips the picture's own area. A picture that fills its texture,
    // such as 64 x 64, has no texel to check and passes.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if ((x >= width || y >= height) && Texel(picture, x, y) != Rgba{0, 0, 0, 0}) return false;
    return true;
}

class LoadingTest : public kittest::ScreenTest {};

TEST_F(LoadingTest, TextureSideIsThePowerOfTwoAtLeastFour) {
    // The longer edge picks the side: 65 x 1 needs 128 and 1 x 300 needs 512, while 64 is already
    // a power of two and stays. 3 x 2 lands on the minimum of 4.
    struct Case {
        int width, height;
        float side;
    } cases[] = {{640, 480, 1024}, {3, 2, 4}, {64, 64, 64}, {65, 1, 128}, {1, 300, 512}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        KGraphic* picture = LoadTga("p.tga", c.width, c.height, 24, Gradient, true);
        // Stops before the texel checks, which read the kept copy through an unchecked pointer.
        ASSERT_TRUE(loaded_);
        EXPECT_EQ(picture->GetTextureSide(), c.side);
        EXPECT_EQ(picture->GetWidth(), float(c.width));
        EXPECT_EQ(picture->GetHeight(), float(c.height));
        EXPECT_NE(picture->GetTexture(), 0u);
        EXPECT_TRUE(AllZeroOutside(*picture, c.width, c.height));
        // row 0 of the texture is the picture's top row, though the file stores it last
        Rgba top = Gradient(c.width - 1, 0);
        // The top right corner tells both a vertical flip and a wrong row length. At width 640, x
        // = 639 gives red 5751 mod 256 = 119 and blue 127. The outer parentheses keep the commas
        // inside the braces from splitting the macro's arguments.
        EXPECT_EQ(Texel(*picture, c.width - 1, 0), (Rgba{top[0], top[1], top[2], 255}));
    }
}

TEST_F(LoadingTest, DepthDecidesAlphaOrRefusal) {
    // 24 bits load opaque and 32 keep the file's alpha, while 25 and 31 are accepted but give
    // all-zero texels. For the refused depths the texels value is only a filler, since the loop
    // moves on before reading it.
    struct Case {
        int bits;
        bool loads;
        enum { Opaque, KeptAlpha, Transparent } texels;
    } cases[] = {
        {24, true, Case::Opaque},      {32, true, Case::KeptAlpha},    {25, true, Case::Transparent},
        {31, true, Case::Transparent}, {16, false, Case::Transparent}, {8, false, Case::Transparent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits");
        // Clears the boxes of the previous depth, so the counts below belong to this case alone.
        Headless::Reset();
        std::string path = dir_.File("d" + std::to_string(c.bits) + ".tga");
        kittest::WriteTga(path, 5, 3, c.bits, Gradient);
        KGraphic* picture = Load(path, true);
        ASSERT_EQ(loaded_, c.loads);
        if (!c.loads) {
            // An unsupported depth raises a single box, unlike the broken files further down,
            // which raise a second one from the load itself.
            ASSERT_EQ(Headless::MessageBoxes().size(), 1u);
            EXPECT_EQ(Headless::MessageBoxes()[0].caption, "Non supported Format");
            EXPECT_EQ(Headless::MessageBoxes()[0].text, path);
            EXPECT_EQ(picture->GetTexture(), 0u);
            EXPECT_EQ(picture->GetWidth(), 0.0f);
            continue;
        }
        EXPECT_TRUE(Headless::MessageBoxes().empty());
        EXPECT_EQ(picture->GetWidth(), 5.0f);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                Rgba g = Gradient(x, y);
                // For pixel (4, 2) the gradient is {36, 26, 6, 82}: opaque turns the 82 into 255,
                // kept alpha leaves it, and transparent clears all four channels.
                Rgba expected = c.texels == Case::Opaque      ? Rgba{g[0], g[1], g[2], 255}
                                : c.texels == Case::KeptAlpha ? g
                                                              : Rgba{0, 0, 0, 0};
                ASSERT_EQ(Texel(*picture, x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST_F(LoadingTest, PrefixedFileLoadsTheSamePicture) {
    std::string plain = dir_.File("plain.tga"), prefixed = dir_.File("prefixed.tga");
    kittest::WriteTga(plain, 6, 4, 32, Gradient);
    kittest::WriteTga(prefixed, 6, 4, 32, Gradient, true);
    KGraphic* a = Load(plain, true);
    KGraphic* b = Load(prefixed, true);
    // loaded_ holds only the latest result, here that of the prefixed file.
    ASSERT_TRUE(loaded_);
    EXPECT_EQ(b->GetWidth(), 6.0f);
    EXPECT_EQ(b->GetHeight(), 4.0f);
    // A 6 x 4 picture sits in a texture of side 8 with 4 bytes a texel, so this compares the full
    // 256 bytes, padding included.
    EXPECT_EQ(std::memcmp(a->GetKeptPixels(), b->GetKeptPixels(), 8 * 8 * 4), 0);
}

// The ".tga" test is case-sensitive: a capitalised name takes the BMP decoder.
TEST_F(LoadingTest, CapitalisedExtensionGoesToTheBmpPath) {
    std::string bmpNamedTga = dir_.File("bmp.TGA");
    kittest::WriteBmp(bmpNamedTga, 4, 4, Gradient);
    KGraphic* bmp = Load(bmpNamedTga, true);
    EXPECT_TRUE(loaded_);
    EXPECT_EQ(bmp->GetWidth(), 4.0f);

    std::string tgaNamedTga = dir_.File("tga.TGA");
    kittest::WriteTga(tgaNamedTga, 4, 4, 24, Gradient);
    Load(tgaNamedTga);
    EXPECT_FALSE(loaded_);
    // Nothing is reset between the two loads, so a count of two also shows that the BMP load
    // raised no box. The decoder's box comes first, then the load's own.
    ASSERT_EQ(Headless::MessageBoxes().size(), 2u);
    EXPECT_EQ(Headless::MessageBoxes()[0].caption, "File is corrupted");
    EXPECT_EQ(Headless::MessageBoxes()[1].caption, tgaNamedTga);
    EXPECT_EQ(Headless::MessageBoxes()[1].text, "file not found or out of memory");
}

TEST_F(LoadingTest, BmpWithOddWidthLoadsWithoutShearing) {
    // BMP rows are padded to a multiple of four bytes. At three bytes a pixel these widths need 1,
    // 2 and 3 bytes of padding, and a reader that ignored them would shift every later row.
    for (int width : {5, 6, 7}) {
        SCOPED_TRACE(width);
        std::string path = dir_.File("odd" + std::to_string(width) + ".bmp");
        kittest::WriteBmp(path, width, 3, Gradient);
        KGraphic* picture = Load(path, true);
        ASSERT_TRUE(loaded_);
        EXPECT_EQ(picture->GetWidth(), float(width));
        EXPECT_EQ(picture->GetHeight(), 3.0f);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < width; ++x) {
                Rgba g = Gradient(x, y);
                ASSERT_EQ(Texel(*picture, x, y), (Rgba{g[0], g[1], g[2], 255})) << x << "," << y;
            }
        }
        EXPECT_TRUE(AllZeroOutside(*picture, width, 3));
    }
}

TEST_F(LoadingTest, BrokenFilesAreRefusedWithABox) {
    // Starts from an empty picture and patches only the size fields, low byte first: 640 becomes
    // 0x80, 0x02. The header can thus claim pixels that are not there.
    auto header = [](int width, int height, int bits) {
        std::vector<uint8_t> bytes = kittest::TgaBytes(0, 0, bits, nullptr);
        bytes[12] = uint8_t(width);
        bytes[13] = uint8_t(width >> 8);
        bytes[14] = uint8_t(height);
        bytes[15] = uint8_t(height >> 8);
        return bytes;
    };
    std::vector<uint8_t> truncated = kittest::TgaBytes(4, 4, 32, Gradient);
    truncated.resize(truncated.size() - 1);
    // Only 64 bytes follow a claim of about 17 GB, yet the expected caption is about size, not
    // missing data: the size must be judged before the data length.
    std::vector<uint8_t> oversized = header(65535, 65535, 32);
    oversized.resize(oversized.size() + 64, 0xAB);
    // All 60000 pixel bytes are present, so only the width can cause the refusal; it would need a
    // side of 32768.
    std::vector<uint8_t> tooWideForTexture = header(20000, 1, 24);
    tooWideForTexture.resize(18 + 20000 * 3, 1);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* readerCaption;
    } cases[] = {
        {"missing.tga", {}, "Could not open file"},
        {"empty.tga", {}, "file is 0 byte"},
        {"short-header.tga", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, "Picture header is incomplete"},
        {"prefix-only.tga", {0x70, 0x69, 0x68, 0x73}, "Picture header is incomplete"},
        {"truncated.tga", truncated, "Picture data is incomplete"},
        {"header-only.tga", header(640, 480, 24), "Picture data is incomplete"},
        {"oversized.tga", oversized, "Picture is too large"},
        {"too-wide.tga", tooWideForTexture, "Picture is too large"},
        {"missing.bmp", {}, "file not found"},
        {"garbage.bmp", {1, 2, 3, 4, 5, 6, 7, 8}, "File is corrupted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless::Reset();
        std::string path = dir_.File(c.name);
        // rfind from position 0 matches only names that begin with "missing". Those files are
        // never created, whereas empty.tga has the same empty bytes but exists with length zero.
        if (std::string(c.name).rfind("missing", 0) != 0) kittest::WriteBytes(path, c.bytes);
        KGraphic* picture = Load(path);
        EXPECT_FALSE(loaded_);
        EXPECT_EQ(picture->GetTexture(), 0u);
        EXPECT_EQ(picture->GetWidth(), 0.0f);
        // The reader's box names the cause with the path as its text; the load's box follows with
        // the path as its caption.
        ASSERT_EQ(Headless::MessageBoxes().size(), 2u);
        EXPECT_EQ(Headless::MessageBoxes()[0].caption, c.readerCaption);
        EXPECT_EQ(Headless::MessageBoxes()[0].text, path);
        EXPECT_EQ(Headless::MessageBoxes()[1].caption, path);
        EXPECT_EQ(Headless::MessageBoxes()[1].text, "file not found or out of memory");
    }
}

// Only regular files are read: a folder must not size a buffer from its "length"
// (the end of a folder lies near 2^63 on some file systems) and a FIFO must not
// wait for a writer that never comes.
TEST_F(LoadingTest, AFolderOrAFifoInPlaceOfAPictureIsRefusedWithItsOwnMessage) {
    // Both extensions are tried with each kind, because the name picks the reader and each one
    // must refuse by itself.
    struct Case {
        const char* name;
        bool folder;
        const char* readerCaption;
    } cases[] = {
        {"loading.bmp", true, "File is a directory"},
        {"menu.tga", true, "File is a directory"},
        {"fifo.bmp", false, "File is not a regular file"},
        {"fifo.tga", false, "File is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless::Reset();
        const std::string path = dir_.File(c.name);
        ASSERT_EQ(c.folder ? mkdir(path.c_str(), 0755) : mkfifo(path.c_str(), 0644), 0);
        KGraphic* picture = Load(path);
        EXPECT_FALSE(loaded_);
        EXPECT_EQ(picture->GetTexture(), 0u);
        ASSERT_EQ(Headless::MessageBoxes().size(), 2u);
        EXPECT_EQ(Headless::MessageBoxes()[0].caption, c.readerCaption);
        EXPECT_EQ(Headless::MessageBoxes()[0].text, path);
    }
}

// The picture's texture exists, in GL or in the CPU compositor.
bool PictureExists(unsigned name) {
    // glIsTexture is false for zero and for deleted names, and needs the GL context to be current.
    return kittest::OnGl() ? glIsTexture(name) == GL_TRUE : KCompositor::Shared().HasPicture(name);
}

TEST_F(LoadingTest, FreeingTwiceOrNeverLoadedDeletesNothing) {
    KGraphic* picture = LoadTga("p.tga", 8, 8, 24, Gradient, true);
    // Copied before the free, after which the picture reports 0 and the old name could no longer
    // be looked up.
    GLuint name = picture->GetTexture();
    ASSERT_TRUE(PictureExists(name));
    picture->FreePicture();
    EXPECT_FALSE(PictureExists(name));
    EXPECT_EQ(picture->GetTexture(), 0u);
    EXPECT_EQ(picture->GetKeptPixels(), nullptr);
    EXPECT_EQ(picture->GetWidth(), 0.0f);

    // another picture now holds a texture that a second free must not touch
    KGraphic* other = LoadTga("q.tga", 8, 8, 24, Gradient);
    // GL may hand out a freed name again, so this picture can hold the very name the first one
    // had; a stale copy of it would delete the wrong texture.
    GLuint otherName = other->GetTexture();
    picture->FreePicture();
    KGraphic never;
    never.FreePicture();
    EXPECT_TRUE(PictureExists(otherName));
}

TEST_F(LoadingTest, PictureMadeBeforeTheScreenSizeComplainsAndGoesOn) {
    // The size is shared by all pictures, so it is cleared here to undo what opening the screen
    // set up, and restored before the second picture is made.
    KGraphic::SetScreenSize(0, 0);
    {
        KGraphic early;
        ASSERT_EQ(Headless::MessageBoxes().size(), 1u);
        EXPECT_EQ(Headless::MessageBoxes()[0].caption, "Screen Dimensions not specified, you will not see anything");
        EXPECT_EQ(Headless::MessageBoxes()[0].text, "KGraphic::SetScreenSize Not Called!");
        EXPECT_EQ(early.GetWidth(), 0.0f);
    }
    KGraphic::SetScreenSize(640, 480);
    KGraphic late;
    // Still the one box from before: with the size known, construction adds none.
    EXPECT_EQ(Headless::MessageBoxes().size(), 1u);
}

}  // namespace
