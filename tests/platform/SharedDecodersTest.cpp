// The platform-free decoders the Windows build reads pictures and sounds with:
// pictures must come out exactly as the SDL build's decoder gives them, and damaged
// files must be refused before any pixel or sample is read.
#include "kit/platform/Platform.h"
#include "kit/platform/shared/BmpFile.h"
#include "kit/platform/shared/WavFile.h"
#include "testing/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::vector<uint8_t> Bmp24(int width, int height) {  // every pixel distinct
    return testfiles::BmpBytes(width, height, [](int x, int y) {
        return testfiles::Rgba{uint8_t(10 + x * 20), uint8_t(30 + y * 40), uint8_t(x * 7 + y * 11), 255};
    });
}

struct Decoded {
    bool ok = false;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};
Decoded Decode(const std::vector<uint8_t>& bytes) {
    Decoded d;
    d.ok = BmpFile::Decode(bytes.data(), bytes.size(), d.pixels, d.width, d.height);
    return d;
}

TEST(BmpFile, TopDownAndMasked32BitPicturesComeOutBottomRowFirst) {
    const Decoded plain = Decode(Bmp24(3, 2));
    ASSERT_TRUE(plain.ok);
    ASSERT_EQ(plain.pixels.size(), 3u * 2 * 3);
    // The first pixel out is the bottom-left one (x 0, y 1), blue first.
    EXPECT_EQ(plain.pixels[0], 11);  // blue: 0 * 7 + 1 * 11
    EXPECT_EQ(plain.pixels[1], 70);  // green: 30 + 1 * 40
    EXPECT_EQ(plain.pixels[2], 10);  // red: 10 + 0 * 20

    // The same picture stored top-down (negative height) decodes to the same pixels.
    std::vector<uint8_t> topDown = Bmp24(3, 2);
    const size_t rowBytes = 12;
    std::vector<uint8_t> rows(topDown.begin() + 54, topDown.end());
    std::copy(rows.begin() + rowBytes, rows.end(), topDown.begin() + 54);
    std::copy(rows.begin(), rows.begin() + rowBytes, topDown.begin() + 54 + rowBytes);
    testfiles::Put32(topDown, 22, uint32_t(-2));
    const Decoded flipped = Decode(topDown);
    ASSERT_TRUE(flipped.ok);
    EXPECT_EQ(flipped.pixels, plain.pixels);

    // 32 bits with channel masks of its own: red in the low byte, blue in the third.
    std::vector<uint8_t> masked(54 + 12 + 8, 0);
    masked[0] = 'B';
    masked[1] = 'M';
    testfiles::Put32(masked, 10, 66);
    testfiles::Put32(masked, 14, 40);
    testfiles::Put32(masked, 18, 2);
    testfiles::Put32(masked, 22, 1);
    masked[26] = 1;
    masked[28] = 32;
    testfiles::Put32(masked, 30, 3);
    testfiles::Put32(masked, 54, 0x000000ff);
    testfiles::Put32(masked, 58, 0x0000ff00);
    testfiles::Put32(masked, 62, 0x00ff0000);
    testfiles::Put32(masked, 66, 0x00332211);  // red 0x11, green 0x22, blue 0x33
    testfiles::Put32(masked, 70, 0xff0000ff);  // red only
    const Decoded four = Decode(masked);
    ASSERT_TRUE(four.ok);
    EXPECT_EQ(four.pixels, (std::vector<uint8_t>{0x33, 0x22, 0x11, 0, 0, 0xff}));
}

TEST(BmpFile, DamagedHeadersAreRefused) {
    struct Case {
        const char* what;
        size_t at;  // a 32-bit field to overwrite, or the new length with cut
        uint32_t value;
        bool cut;
    } cases[] = {
        {"not BM", 0, 0x0000504e, false},
        {"8 bits", 28, 8, false},
        {"run-length compressed", 30, 1, false},
        {"no width", 18, 0, false},
        {"a width past the pixels", 18, 4000, false},
        {"a height past the pixels", 22, 0x7fffffff, false},
        {"pixels past the end", 10, 0x7ffffff0, false},
        {"an info header past the end", 14, 0x10000, false},
        {"one byte of pixels short", 54 + 24 - 1, 0, true},
        {"the info header cut", 40, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = Bmp24(3, 2);
        if (c.cut)
            bytes.resize(c.at);
        else
            testfiles::Put32(bytes, c.at, c.value);
        const Decoded d = Decode(bytes);
        EXPECT_FALSE(d.ok);
        EXPECT_TRUE(d.pixels.empty());
        EXPECT_EQ(d.width, 0);
    }
}

// Every BMP the art generator makes reads the same through both decoders.
TEST(BmpFile, TheGamesPicturesMatchTheSdlDecoder) {
    const std::string folder = Platform::ExecutableFolder();
    for (const char* name : {"/data/loading.bmp", "/resources/dialogface.bmp", "/resources/dialogparts.bmp",
                             "/resources/dialog.bmp", "/resources/icon.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = folder + name;
        ASSERT_TRUE(std::filesystem::exists(path)) << "the art generator's output is missing";
        std::vector<uint8_t> sdl, ours;
        int sdlWidth = 0, sdlHeight = 0, width = 0, height = 0;
        const char* failure = nullptr;
        ASSERT_TRUE(Platform::DecodeBmp(path.c_str(), sdl, sdlWidth, sdlHeight, failure));
        ASSERT_TRUE(BmpFile::DecodeFile(path.c_str(), ours, width, height, failure));
        EXPECT_EQ(width, sdlWidth);
        EXPECT_EQ(height, sdlHeight);
        EXPECT_TRUE(ours == sdl);
    }
}

TEST(BmpFile, FileFailuresGiveThePlayersMessage) {
    const std::string missing = (std::filesystem::temp_directory_path() / "zirp_no_such_picture.bmp").string();
    std::vector<uint8_t> pixels{1};
    int width = -1, height = -1;
    const char* failure = nullptr;
    EXPECT_FALSE(BmpFile::DecodeFile(missing.c_str(), pixels, width, height, failure));
    EXPECT_STREQ(failure, "file not found");
    EXPECT_TRUE(pixels.empty());
}

TEST(WavFile, MonoPcmBecomesStereoAtTheDevicesRate) {
    const std::vector<uint8_t> wav = testfiles::WavBytes(100, 22050);  // samples (i % 50) * 400
    std::vector<int16_t> frames;
    ASSERT_TRUE(WavFile::Decode(wav.data(), wav.size(), 44100, frames));
    ASSERT_EQ(frames.size(), 200u * 2);  // twice the frames, two sides each
    for (size_t frame : {0u, 1u, 2u, 3u, 99u, 199u}) {
        SCOPED_TRACE(frame);
        const int16_t expected = int16_t(((frame / 2) % 50) * 400);
        EXPECT_EQ(frames[frame * 2], expected);
        EXPECT_EQ(frames[frame * 2 + 1], expected);
    }
}

TEST(WavFile, DamagedOrUnsupportedFilesAreRefused) {
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        bool cut;
    } cases[] = {
        {"not RIFF", 0, 0x46464952 + 1, false}, {"not PCM", 20, 0x00010003, false},  // format 3 (floats), one channel
        {"three channels", 22, 3, false},       {"a data chunk past the end", 40, 0x7fffffff, false},
        {"the header cut", 30, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = testfiles::WavBytes(10, 44100);
        if (c.cut)
            bytes.resize(c.at);
        else if (c.at == 22)
            testfiles::Put16(bytes, c.at, c.value);
        else
            testfiles::Put32(bytes, c.at, c.value);
        std::vector<int16_t> frames{1};
        EXPECT_FALSE(WavFile::Decode(bytes.data(), bytes.size(), 44100, frames));
        EXPECT_TRUE(frames.empty());
    }
}

}  // namespace
