// A BMP file's bytes to pixels, with no files, no GL and no platform: the header is
// checked first (sizes within the game's limits, all arithmetic in 64 bits, the
// pixel rows inside the bytes given) and only then is anything allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The largest side a picture may have, as for TGA files (8192 x 8192 x 4 is 256 MiB).
constexpr int kMaxPictureSide = 8192;

struct BmpHeader {
    int width = 0;
    int height = 0;            // rows, whichever way the file stores them
    bool topDown = false;      // the file's first row is the picture's top
    int bitsPerPixel = 0;      // 1, 4, 8, 16, 24 or 32
    uint32_t compression = 0;  // 0 plain, 3 bit fields
    uint32_t masks[3] = {};    // red, green, blue (16 and 32 bits)
    size_t paletteOffset = 0, paletteEntries = 0, paletteEntryBytes = 0;
    size_t pixelOffset = 0;
    size_t rowBytes = 0;  // one stored row with its padding to 4 bytes
};

// Reads and checks the header of size bytes; on failure returns false and sets
// failure to the player's message ("File is corrupted", "Picture is too large", ...).
bool ReadBmpHeader(const uint8_t* bytes, size_t size, BmpHeader& header, const char*& failure);
// Decodes the whole file into 24-bit blue-green-red pixels, bottom row first, no row
// padding (width x height x 3 bytes). Plain and bit-field files of 1 to 32 bits a
// pixel; run-length compressed files are refused. pixels is cleared on failure.
bool DecodeBmp(const uint8_t* bytes, size_t size, std::vector<uint8_t>& pixels, int& width, int& height,
               const char*& failure);
