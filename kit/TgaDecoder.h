// A TGA file's bytes to pixels, with no files and no GL: the header and the data's
// length are checked before any pixel is read or any buffer sized from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels ready for a texture: red, green, blue, alpha, the top row first.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width x height x 4 bytes
};

enum class TgaDecodeResult {
    Ok,
    Empty,             // no bytes at all
    HeaderIncomplete,  // fewer than the 18 header bytes
    TooLarge,          // a side beyond kMaxPictureSide
    DataIncomplete,    // fewer pixel bytes than the header promises
    UnsupportedDepth,  // below 24 bits a pixel
};

// Uncompressed true-colour files as the game's art is stored, rows bottom-up, with or
// without the 4-byte prefix 70 69 68 73. 24 bits are opaque, 32 keep their alpha;
// other depths above 24 bits decode as transparent black.
TgaDecodeResult DecodeTga(const uint8_t* bytes, size_t size, DecodedPicture& picture);
// The player's message for a failed decode ("Picture data is incomplete", ...).
const char* DescribeTgaDecode(TgaDecodeResult result);
