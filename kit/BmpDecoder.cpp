// BMP headers checked before a byte is allocated, then the rows decoded to BGR.
#include "kit/BmpDecoder.h"

namespace {

// Turns BMP bytes into blue-green-red pixels in two stages. ReadBmpHeader checks the sizes,
// offsets, masks and palette against the input and fills a BmpHeader. DecodeBmp then walks the
// rows by that header alone, with no further bounds checks on the input, so a check loosened in
// the first stage becomes a read past the end in the second. MaskShape and Channel serve the 16
// and 32 bit formats. Both public functions leave failure null exactly when they return true.
constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kCoreHeaderBytes = 12;  // the oldest header: 16-bit sizes, 3-byte palette
constexpr size_t kInfoHeaderBytes = 40;
constexpr size_t kMasksInHeaderBytes = 52;  // later headers hold the masks themselves
constexpr uint32_t kPlain = 0, kBitFields = 3, kAlphaBitFields = 6;

const char* const kCorrupted = "File is corrupted";

// Built byte by byte, low byte first, so it works at odd addresses and on any byte order: 0x34,
// 0x12 gives 0x1234. The caller makes sure the bytes exist.
uint32_t Get16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Get32(const uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }

// Position of the lowest set bit and the number of bits of a colour mask.
void MaskShape(uint32_t mask, int& shift, int& bits) {
    shift = 0;
    bits = 0;
    // Without this return the search below for a set bit would never end.
    if (mask == 0) return;
    while ((mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    // Counts only the unbroken run of ones: 0x03E0 gives shift 5 and 5 bits.
    while ((mask & 1u) != 0) {
        mask >>= 1;
        ++bits;
    }
}

// A masked channel scaled to 0..255 (narrow channels spread over the whole range).
uint8_t Channel(uint32_t value, uint32_t mask, int shift, int bits) {
    // A channel without a mask reads as 0; it would otherwise divide by zero in the last line.
    if (bits == 0) return 0;
    const uint32_t v = (value & mask) >> shift;
    // Wide channels keep their top 8 bits: 1023 of 10 bits becomes 255.
    if (bits >= 8) return uint8_t(v >> (bits - 8));
    // For 5 bits, 31 becomes 255 and 16 becomes 131, so full strength stays full.
    return uint8_t(v * 255u / ((1u << bits) - 1u));
}

}  // namespace

bool ReadBmpHeader(const uint8_t* bytes, size_t size, BmpHeader& h, const char*& failure) {
    h = BmpHeader{};
    // Set ahead so that each plain return false below already carries a message.
    failure = kCorrupted;
    if (size < kFileHeaderBytes + kCoreHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M') return false;
    // Held in 64 bits, as the file may give any 32-bit value and the sums below must not wrap.
    const uint64_t pixelOffset = Get32(bytes + 10);
    const uint64_t infoBytes = Get32(bytes + 14);
    // Sizes between the two known headers are refused, since the fields read below need the full
    // 40 bytes.
    if (infoBytes != kCoreHeaderBytes && infoBytes < kInfoHeaderBytes) return false;
    if (kFileHeaderBytes + infoBytes > size) return false;
    const uint8_t* info = bytes + kFileHeaderBytes;
    int64_t width = 0, height = 0;
    uint32_t planes = 0;
    if (infoBytes == kCoreHeaderBytes) {
        width = Get16(info + 4);
        height = Get16(info + 6);
        planes = Get16(info + 8);
        h.bitsPerPixel = int(Get16(info + 10));
        h.paletteEntryBytes = 3;
    } else {
        width = int32_t(Get32(info + 4));
        height = int32_t(Get32(info + 8));
        planes = Get16(info + 12);
        h.bitsPerPixel = int(Get16(info + 14));
        h.compression = Get32(info + 16);
        h.paletteEntryBytes = 4;
    }
    if (height < 0) {
        h.topDown = true;
        // Negated in 64 bits, so even the lowest 32-bit value turns positive and then fails the
        // size limit.
        height = -height;
    }
    if (planes != 1 || width <= 0 || height <= 0) return false;
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        failure = "Picture is too large";
        return false;
    }
    const int bpp = h.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;

    uint64_t afterHeader = kFileHeaderBytes + infoBytes;
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
        if (bpp != 16 && bpp != 32) return false;
        // With a 40-byte header the masks follow it and push the earliest pixel offset back by 12
        // or 16 bytes. Longer headers of 52 bytes or more hold them at file offset 54, so nothing
        // is added. Only three masks are read either way.
        const uint64_t maskBytes = infoBytes >= kMasksInHeaderBytes ? 0 : h.compression == kBitFields ? 12 : 16;
        const uint64_t masksAt = infoBytes >= kMasksInHeaderBytes ? kFileHeaderBytes + kInfoHeaderBytes : afterHeader;
        if (masksAt + 12 > size) return false;
        for (int i = 0; i < 3; ++i) h.masks[i] = Get32(bytes + masksAt + 4 * i);
        afterHeader += maskBytes;
    } else if (h.compression == kPlain) {
        if (bpp == 16) {
            // Plain 16-bit files carry no masks, so five bits for each colour are assumed, with
            // the top bit unused.
            h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
        } else if (bpp == 32) {
            h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
        }
    } else {
        failure = "Unsupported BMP compression";
        return false;
    }

    // Rounds up to whole 4-byte units: 3 pixels of 24 bits are 72 bits, stored in 12 bytes.
    const uint64_t rowBytes = (uint64_t(width) * uint64_t(bpp) + 31) / 32 * 4;
    // 64 bits: 8192 x 8192 x 32 bits is far inside, and nothing here can wrap.
    if (pixelOffset < afterHeader || pixelOffset > size || rowBytes * uint64_t(height) > size - pixelOffset)
        return false;
    if (bpp <= 8) {
        // The palette lies between the headers and the pixels; only its whole entries count.
        const uint64_t most = uint64_t(1) << bpp;
        // Zero colours used, or more than the depth can index, means a full palette, such as 256
        // for 8 bits.
        uint64_t used = infoBytes >= kInfoHeaderBytes ? Get32(info + 32) : 0;
        if (used == 0 || used > most) used = most;
        // A gap of 100 bytes with 4-byte entries holds 25 colours, whatever the header claims.
        // With no whole entry the file is refused.
        const uint64_t fits = (pixelOffset - afterHeader) / h.paletteEntryBytes;
        h.paletteOffset = size_t(afterHeader);
        h.paletteEntries = size_t(used < fits ? used : fits);
        if (h.paletteEntries == 0) return false;
    }
    // These are filled only once every check has passed; after a failure the header may be partly
    // set and must not be used.
    h.width = int(width);
    h.height = int(height);
    h.pixelOffset = size_t(pixelOffset);
    h.rowBytes = size_t(rowBytes);
    failure = nullptr;
    return true;
}

bool DecodeBmp(const uint8_t* bytes, size_t size, std::vector<uint8_t>& pixels, int& width, int& height,
               const char*& failure) {
    // Cleared first, so a failed decode leaves no pixels and a size of 0 x 0.
    pixels.clear();
    width = height = 0;
    if (size == 0) {
        failure = "file is corrupt";
        return false;
    }
    BmpHeader h;
    if (!ReadBmpHeader(bytes, size, h, failure)) return false;
    // At the size limit this is 8192 x 8192 x 3 bytes, or 192 MiB.
    pixels.resize(size_t(h.width) * size_t(h.height) * 3);
    int shift[3], bits[3];
    for (int i = 0; i < 3; ++i) MaskShape(h.masks[i], shift[i], bits[i]);
    const int bpp = h.bitsPerPixel;
    for (int row = 0; row < h.height; ++row) {
        // Output rows go bottom first, as the kit's pictures are stored.
        const int stored = h.topDown ? h.height - 1 - row : row;
        const uint8_t* source = bytes + h.pixelOffset + size_t(stored) * h.rowBytes;
        uint8_t* target = pixels.data() + size_t(row) * size_t(h.width) * 3;
        for (int x = 0; x < h.width; ++x, target += 3) {
            if (bpp == 24) {
                target[0] = source[x * 3], target[1] = source[x * 3 + 1], target[2] = source[x * 3 + 2];
            } else if (bpp >= 16) {
                const uint32_t value = bpp == 16 ? Get16(source + x * 2) : Get32(source + x * 4);
                // The masks run red, green, blue but the output starts with blue, so the indexes
                // cross.
                target[2] = Channel(value, h.masks[0], shift[0], bits[0]);
                target[1] = Channel(value, h.masks[1], shift[1], bits[1]);
                target[0] = Channel(value, h.masks[2], shift[2], bits[2]);
            } else {
                const int perByte = 8 / bpp;
                const uint32_t byte = source[x / perByte];
                // The leftmost pixel sits in the highest bits: at 4 bits, byte 0xA3 gives index 10
                // and then 3.
                const uint32_t index = (byte >> ((perByte - 1 - x % perByte) * bpp)) & ((1u << bpp) - 1);
                // An index past the palette reads as black, as no colour was given for it.
                if (index < h.paletteEntries) {
                    const uint8_t* colour = bytes + h.paletteOffset + index * h.paletteEntryBytes;
                    // Palette colours are already blue, green, red; a fourth byte, where there is
                    // one, is stepped over by paletteEntryBytes.
                    target[0] = colour[0], target[1] = colour[1], target[2] = colour[2];
                } else {
                    target[0] = target[1] = target[2] = 0;
                }
            }
        }
    }
    width = h.width;
    height = h.height;
    failure = nullptr;
    return true;
}
