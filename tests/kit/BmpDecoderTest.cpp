// The BMP decoder against SDL's own reader on every kind of file the game may meet,
// and against headers that promise more than their bytes hold.
#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "kit/BmpDecoder.h"
#include "testing/TestFiles.h"

namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// SDL's decode of the same bytes, in the decoder's layout: BGR, bottom row first.
bool DecodeWithSdl(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& pixels, int& width, int& height) {
    SDL_Surface* decoded = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!decoded) return false;
    SDL_Surface* bgr = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_BGR24, 0);
    SDL_FreeSurface(decoded);
    if (!bgr) return false;
    width = bgr->w;
    height = bgr->h;
    pixels.resize(size_t(width) * height * 3);
    for (int row = 0; row < height; ++row)
        std::memcpy(&pixels[size_t(row) * width * 3],
                    static_cast<uint8_t*>(bgr->pixels) + size_t(height - 1 - row) * bgr->pitch, size_t(width) * 3);
    SDL_FreeSurface(bgr);
    return true;
}

// The fuzzer's seeds cover every depth and header the decoder takes: 1, 4 and 8 bits
// with palettes (and the oldest 12-byte header), 16 bits plain and with masks, 24
// bits bottom-up and top-down, 32 bits plain and with a 124-byte header.
TEST(BmpDecoder, DecodesEveryKindOfFileAsSdlDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ZIRP_SOURCE_DIR "/fuzz/corpus/bmp")) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::vector<uint8_t> bytes = ReadAll(entry.path());
        std::vector<uint8_t> expected, pixels;
        int expectedWidth = 0, expectedHeight = 0, width = 0, height = 0;
        ASSERT_TRUE(DecodeWithSdl(bytes, expected, expectedWidth, expectedHeight)) << SDL_GetError();
        const char* failure = "unset";
        ASSERT_TRUE(DecodeBmp(bytes.data(), bytes.size(), pixels, width, height, failure)) << failure;
        EXPECT_EQ(failure, nullptr);
        EXPECT_EQ(width, expectedWidth);
        EXPECT_EQ(height, expectedHeight);
        EXPECT_EQ(pixels, expected);
        ++files;
    }
    EXPECT_GE(files, 10);  // the seeds are there: an empty folder would prove nothing
}

std::vector<uint8_t> Header(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t pixelOffset) {
    std::vector<uint8_t> bytes(54, 0);
    bytes[0] = 'B', bytes[1] = 'M';
    testfiles::Put32(bytes, 10, pixelOffset);
    testfiles::Put32(bytes, 14, 40);
    testfiles::Put32(bytes, 18, uint32_t(width));
    testfiles::Put32(bytes, 22, uint32_t(height));
    testfiles::Put16(bytes, 26, 1);
    testfiles::Put16(bytes, 28, bits);
    testfiles::Put32(bytes, 30, compression);
    return bytes;
}

// A header is judged against the bytes before anything is sized from it: 130 bytes
// that claim a picture of gigabytes are refused at once.
TEST(BmpDecoder, HeadersThatPromiseMoreThanTheirBytesAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* failure;
    } cases[] = {
        {"a side beyond the limit", Header(40000, 30000, 24, 0, 54), "Picture is too large"},
        {"the largest picture, in 130 bytes", Header(8192, 8192, 32, 0, 54), "File is corrupted"},
        {"the lowest height", Header(4, INT32_MIN, 24, 0, 54), "Picture is too large"},
        {"no width", Header(0, 4, 24, 0, 54), "File is corrupted"},
        {"pixels past the end", Header(1, 1, 24, 0, 0xFFFFFFF0u), "File is corrupted"},
        {"pixels inside the header", Header(1, 1, 24, 0, 20), "File is corrupted"},
        {"a depth of 7 bits", Header(1, 1, 7, 0, 54), "File is corrupted"},
        {"masks on 24 bits", Header(1, 1, 24, 3, 66), "File is corrupted"},
        {"run-length coded", Header(1, 1, 8, 1, 58), "Unsupported BMP compression"},
        {"a palette without entries", Header(1, 1, 8, 0, 54), "File is corrupted"},
        {"no bytes at all", {}, "file is corrupt"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.bytes.resize(std::max<size_t>(c.bytes.size(), c.bytes.empty() ? 0 : 130), 0);
        std::vector<uint8_t> pixels{1};
        int width = -1, height = -1;
        const char* failure = nullptr;
        EXPECT_FALSE(DecodeBmp(c.bytes.data(), c.bytes.size(), pixels, width, height, failure));
        ASSERT_NE(failure, nullptr);
        EXPECT_STREQ(failure, c.failure);
        EXPECT_TRUE(pixels.empty());
    }
}

}  // namespace
