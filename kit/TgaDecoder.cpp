// TGA bytes checked, then turned into top-down RGBA pixels.
#include "kit/TgaDecoder.h"

#include "kit/BmpDecoder.h"

namespace {
constexpr size_t kHeaderBytes = 18;
constexpr size_t kWidthOffset = 12;
constexpr size_t kHeightOffset = 14;
constexpr size_t kBitsOffset = 16;
constexpr uint32_t kPrefix = 0x73686970;  // bytes 70 69 68 73 before some of the game's TGA files

// Low byte first, read byte by byte so alignment doesn't matter: 80 02 gives 0x0280, or 640. The
// result is 0 to 65535, never negative.
int Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
}  // namespace

TgaDecodeResult DecodeTga(const uint8_t* bytes, size_t size, DecodedPicture& picture) {
    // Cleared first, so every failed return leaves an empty picture and not the caller's old
    // pixels.
    picture = DecodedPicture{};
    if (size == 0) return TgaDecodeResult::Empty;
    if (size >= 4) {
        // The top byte is widened to unsigned before its shift, since 24 places could reach an
        // int's sign bit.
        const uint32_t prefix = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t(bytes[3]) << 24);
        if (prefix == kPrefix) {
            bytes += 4;
            size -= 4;
        }
    }
    // Measured after the prefix is dropped; it also keeps the subtraction of kHeaderBytes below
    // from wrapping.
    if (size < kHeaderBytes) return TgaDecodeResult::HeaderIncomplete;
    const int width = Get16(bytes + kWidthOffset);
    const int height = Get16(bytes + kHeightOffset);
    const int bits = bytes[kBitsOffset];
    if (bits < 24) return TgaDecodeResult::UnsupportedDepth;
    if (width > kMaxPictureSide || height > kMaxPictureSide) return TgaDecodeResult::TooLarge;
    const uint64_t bytesPerPixel = uint64_t(bits / 8);
    // Multiplied in 64 bits: 640 x 480 at 24 bits needs 921600 bytes. Surplus bytes are accepted,
    // and a zero side needs none, giving Ok with no pixels.
    if (size - kHeaderBytes < uint64_t(width) * uint64_t(height) * bytesPerPixel)
        return TgaDecodeResult::DataIncomplete;

    picture.width = width;
    picture.height = height;
    picture.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    // The zero fill above is already the transparent black result for these depths.
    if (bits != 24 && bits != 32) return TgaDecodeResult::Ok;
    const uint8_t* rows = bytes + kHeaderBytes;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up; row 0 of the result is the picture's top.
        const uint8_t* source = rows + size_t(height - 1 - y) * size_t(width) * bytesPerPixel;
        uint8_t* target = picture.rgba.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x, source += bytesPerPixel, target += 4) {
            // The file's pixels are blue, green, red, so the first and third bytes change places.
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
            target[3] = bits == 32 ? source[3] : 255;
        }
    }
    return TgaDecodeResult::Ok;
}

const char* DescribeTgaDecode(TgaDecodeResult result) {
    switch (result) {
        case TgaDecodeResult::Ok: return "";
        case TgaDecodeResult::Empty: return "file is 0 byte";
        case TgaDecodeResult::HeaderIncomplete: return "Picture header is incomplete";
        case TgaDecodeResult::TooLarge: return "Picture is too large";
        case TgaDecodeResult::DataIncomplete: return "Picture data is incomplete";
        case TgaDecodeResult::UnsupportedDepth: return "Non supported Format";
    }
    // Reached only by a value outside the enumerators.
    return "File is corrupted";
}
