// A BMP file decoded without any platform library: uncompressed 24- and 32-bit
// pictures (bottom-up or top-down), with every header field checked against the
// file's size before a pixel is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace BmpFile {

// Decodes the bytes of a whole file into 24-bit blue-green-red pixels, bottom row
// first, no row padding. False (pixels empty, size 0 x 0) for a file it cannot read.
bool Decode(const uint8_t* bytes, size_t size, std::vector<uint8_t>& pixels, int& width, int& height);

// The same, from a file; failure names the problem the way the kit shows it.
bool DecodeFile(const char* path, std::vector<uint8_t>& pixels, int& width, int& height, const char*& failure);

}  // namespace BmpFile
