// Plain readers for the generated files, written from the formats alone (not
// from the generator), so the art tests check the files as the game sees them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/KRect.h"

namespace arttest {

std::string BinDir();                           // the build's program folder, holding data/ and resources/
std::string DataFile(const std::string& name);  // BinDir()/data/name

std::vector<uint8_t> ReadAll(const std::string& path);

// A picture as straight RGBA, top row first.
struct Picture {
    int width = 0, height = 0, bits = 0;
    std::vector<uint8_t> rgba;
    bool Ok() const { return width > 0 && height > 0; }
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
    bool Holds(const KRect& r) const {  // source rectangle, x2 and y2 exclusive
        return r.x1 >= 0 && r.y1 >= 0 && r.x2 <= width && r.y2 <= height && r.x1 < r.x2 && r.y1 < r.y2;
    }
};
Picture ReadTga(const std::string& path);  // uncompressed 24/32-bit, bottom row first
Picture ReadBmp(const std::string& path);  // 24-bit, or 32-bit with bit fields

// Measures over a source rectangle (x2, y2 exclusive).
double MeanAlpha(const Picture& p, const KRect& r);                       // 0..255
double LumaSpread(const Picture& p, const KRect& r);                      // standard deviation of luma
double MeanDifference(const Picture& p, const KRect& a, const KRect& b);  // same-size rectangles, 0..255

struct Wav {
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<int16_t> samples;  // interleaved
};
Wav ReadWav(const std::string& path);

}  // namespace arttest
