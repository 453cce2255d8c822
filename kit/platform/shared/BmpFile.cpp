// BMP decoding for platforms without a picture library of their own.
#include "kit/platform/shared/BmpFile.h"

#include <cstring>

#include "kit/platform/shared/WholeFile.h"

namespace BmpFile {

namespace {

// Turns an uncompressed 24-bit or 32-bit BMP into packed three-byte pixels in blue, green, red
// order, bottom row first and without row padding. DecodeFile loads the bytes and picks the
// failure text, while Decode checks the headers and the pixel range before it sizes the output. A
// rejected picture therefore leaves the pixels empty and both sides zero.
constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kPlainPixels = 0;   // BI_RGB
constexpr uint32_t kMaskedPixels = 3;  // BI_BITFIELDS: 32-bit pictures written with channel masks
constexpr int64_t kMaxSide = 1 << 15;  // no picture of the game comes near it

// Built byte by byte, lowest first, so neither the host's byte order nor alignment matters. The
// caller must have checked the bounds.
uint32_t Read16(const uint8_t* at) { return uint32_t(at[0]) | uint32_t(at[1]) << 8; }
uint32_t Read32(const uint8_t* at) { return Read16(at) | Read16(at + 2) << 16; }

// The lowest bit set in a channel mask and the channel's width, for 32-bit masked pixels.
struct Channel {
    int shift = 0;
    uint32_t mask = 0;
    // Stretches a channel of another width to 0..255: with mask 0x7c00 the shift is 10 and top is
    // 31, so a value of 16 gives 16 * 255 / 31 = 131. An absent channel reads as 0.
    uint8_t Of(uint32_t pixel) const {
        if (!mask) return 0;
        const uint32_t value = (pixel & mask) >> shift;
        const uint32_t top = mask >> shift;
        return uint8_t(top == 255 ? value : value * 255 / top);
    }
};
Channel ChannelOf(uint32_t mask) {
    Channel channel;
    channel.mask = mask;
    // A zero mask has no set bit for the loop to stop at.
    if (mask)
        while (!(mask & (1u << channel.shift))) ++channel.shift;
    return channel;
}

}  // namespace

bool Decode(const uint8_t* bytes, size_t size, std::vector<uint8_t>& pixels, int& width, int& height) {
    pixels.clear();
    width = height = 0;
    if (!bytes || size < kFileHeaderBytes + kInfoHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const uint32_t pixelOffset = Read32(bytes + 10);
    const uint8_t* info = bytes + kFileHeaderBytes;
    const uint32_t infoBytes = Read32(info);
    // The size check above guarantees 54 bytes, so this subtraction cannot wrap.
    if (infoBytes < kInfoHeaderBytes || infoBytes > size - kFileHeaderBytes) return false;
    // Sign-extended to 64 bits, so negating even the lowest 32-bit height below cannot overflow.
    const int64_t fileWidth = int32_t(Read32(info + 4));
    const int64_t fileHeight = int32_t(Read32(info + 8));
    const uint32_t planes = Read16(info + 12), bits = Read16(info + 14), compression = Read32(info + 16);
    if (planes != 1 || (bits != 24 && bits != 32)) return false;
    if (compression != kPlainPixels && !(compression == kMaskedPixels && bits == 32)) return false;
    const bool topDown = fileHeight < 0;
    const int64_t rows = topDown ? -fileHeight : fileHeight;
    if (fileWidth <= 0 || rows <= 0 || fileWidth > kMaxSide || rows > kMaxSide) return false;

    Channel red = ChannelOf(0x00ff0000), green = ChannelOf(0x0000ff00), blue = ChannelOf(0x000000ff);
    if (compression == kMaskedPixels) {
        // The masks follow a 40-byte header; longer headers carry them inside.
        if (size < kFileHeaderBytes + kInfoHeaderBytes + 12) return false;
        red = ChannelOf(Read32(info + 40));
        green = ChannelOf(Read32(info + 44));
        blue = ChannelOf(Read32(info + 48));
    }
    // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits take 9 bytes, stored as 12.
    const uint64_t rowBytes = (uint64_t(fileWidth) * bits / 8 + 3) / 4 * 4;
    // The offset is compared with the size before being subtracted from it, and the side limit
    // keeps the product well within 64 bits.
    if (pixelOffset < kFileHeaderBytes + infoBytes || pixelOffset > size ||
        rowBytes * uint64_t(rows) > size - pixelOffset)
        return false;

    width = int(fileWidth);
    height = int(rows);
    pixels.resize(size_t(width) * size_t(height) * 3);
    const size_t step = bits / 8;
    for (int row = 0; row < height; ++row) {  // row 0 of the result is the bottom one
        // In a top-down file of 3 rows, result row 0 comes from file row 2.
        const int fileRow = topDown ? height - 1 - row : row;
        const uint8_t* from = bytes + pixelOffset + size_t(fileRow) * rowBytes;
        uint8_t* to = &pixels[size_t(row) * size_t(width) * 3];
        for (int x = 0; x < width; ++x, from += step, to += 3) {
            if (bits == 24) {
                std::memcpy(to, from, 3);
            } else {
                const uint32_t pixel = Read32(from);
                to[0] = blue.Of(pixel);
                to[1] = green.Of(pixel);
                to[2] = red.Of(pixel);
            }
        }
    }
    return true;
}

bool DecodeFile(const char* path, std::vector<uint8_t>& pixels, int& width, int& height, const char*& failure) {
    pixels.clear();
    width = height = 0;
    std::vector<uint8_t> bytes;
    const WholeFileRead read = ReadWholeFile(path, bytes);
    if (read == WholeFileRead::Missing) {
        failure = "file not found";
        return false;
    }
    // Tested before the read status, so any other read that yields no bytes gets this text.
    if (bytes.empty()) {
        failure = "file is corrupt";
        return false;
    }
    if (read != WholeFileRead::Read || !Decode(bytes.data(), bytes.size(), pixels, width, height)) {
        failure = "File is corrupted";
        return false;
    }
    failure = nullptr;
    return true;
}

}  // namespace BmpFile
