// Readers and measures for the art tests.
#include "tests/art/ArtFiles.h"

#include <cmath>
#include <cstring>

namespace arttest {

std::string BinDir() { return ZIRP_TEST_BIN_DIR; }
std::string DataFile(const std::string& name) { return BinDir() + "/data/" + name; }

// A file that cannot be opened gives an empty vector, just like an empty file. The readers below
// turn both into an unfilled result through their size checks.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

// Lowest byte first: the bytes 0x80 0x02 give 0x0280, which is 640. There is no range check here,
// so at + bytes must lie inside b.
static uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(b[at + i]) << (8 * i);
    return v;
}

Picture ReadTga(const std::string& path) {
    Picture p;
    std::vector<uint8_t> b = ReadAll(path);
    // The header takes 18 bytes, and type 2 is uncompressed true colour. A refused file leaves p
    // with zero size, which callers see through Ok().
    if (b.size() < 18 || b[2] != 2) return p;
    int w = int(Le(b, 12, 2)), h = int(Le(b, 14, 2)), bits = b[16];
    if ((bits != 24 && bits != 32) || (b[17] & 0x20)) return p;  // only bottom-up true colour
    // b[0] is the length of the ID field, which stands between the header and the first pixel.
    size_t bpp = size_t(bits / 8), start = 18 + b[0];
    if (b.size() < start + size_t(w) * h * bpp) return p;
    p.width = w;
    p.height = h;
    p.bits = bits;
    p.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* s = &b[start + (size_t(h - 1 - y) * w + x) * bpp];
            uint8_t* d = &p.rgba[(size_t(y) * w + x) * 4];
            // The file stores blue, green, red, so the first and third bytes change places. A
            // 24-bit pixel has no alpha and counts as solid.
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = bpp == 4 ? s[3] : 255;
        }
    return p;
}

Picture ReadBmp(const std::string& path) {
    Picture p;
    std::vector<uint8_t> b = ReadAll(path);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return p;
    uint32_t offset = Le(b, 10, 4), header = Le(b, 14, 4);
    int w = int(Le(b, 18, 4)), h = int(Le(b, 22, 4)), bits = int(Le(b, 28, 2));
    uint32_t compression = Le(b, 30, 4);
    if (w <= 0 || h <= 0 || (bits != 24 && bits != 32)) return p;
    // Compression 3 means bit fields. The masks begin at byte 54, and the fourth one is alpha; it
    // must be the top byte, because the loop below takes s[3] as alpha without looking at the mask
    // again.
    if (bits == 32 && (compression != 3 || header < 108 || Le(b, 54 + 12, 4) != 0xff000000u)) return p;
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 15 bytes and take up
    // 16.
    size_t row = (size_t(w) * (bits / 8) + 3) / 4 * 4;
    if (b.size() < offset + row * h) return p;
    p.width = w;
    p.height = h;
    p.bits = bits;
    p.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* s = &b[offset + size_t(h - 1 - y) * row + size_t(x) * (bits / 8)];
            uint8_t* d = &p.rgba[(size_t(y) * w + x) * 4];
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = bits == 32 ? s[3] : 255;
        }
    return p;
}

// The rectangle must lie inside the picture and must not be empty, since the sum is divided by its
// area. Holds() checks both.
double MeanAlpha(const Picture& p, const KRect& r) {
    double sum = 0;
    for (int y = r.y1; y < r.y2; ++y)
        for (int x = r.x1; x < r.x2; ++x) sum += p.At(x, y)[3];
    return sum / (double(r.Width()) * r.Height());
}

double LumaSpread(const Picture& p, const KRect& r) {
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = r.y1; y < r.y2; ++y)
        for (int x = r.x1; x < r.x2; ++x) {
            const uint8_t* c = p.At(x, y);
            // Weighted by alpha, so a fully clear pixel counts as black whatever colour is stored
            // in it.
            double l = (0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]) * c[3] / 255.0;
            sum += l;
            sq += l * l;
            ++n;
        }
    double mean = sum / n;
    // Mean of the squares less the square of the mean. On a flat area rounding can push this just
    // below zero, so it is held at zero before the root.
    return std::sqrt(std::max(0.0, sq / n - mean * mean));
}

// Both rectangles are walked with the size of a, so b must be at least as large.
double MeanDifference(const Picture& p, const KRect& a, const KRect& b) {
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            for (int k = 0; k < 4; ++k)
                sum += std::abs(int(p.At(a.x1 + x, a.y1 + y)[k]) - int(p.At(b.x1 + x, b.y1 + y)[k]));
    return sum / (4.0 * a.Width() * a.Height());
}

Wav ReadWav(const std::string& path) {
    Wav w;
    std::vector<uint8_t> b = ReadAll(path);
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) return w;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        uint32_t size = Le(b, at + 4, 4);
        // A chunk that claims to run past the end of the file stops the walk; what was read so far
        // is kept.
        if (at + 8 + size > b.size()) break;
        if (!std::memcmp(b.data() + at, "fmt ", 4) && size >= 16) {
            w.format = int(Le(b, at + 8, 2));
            w.channels = int(Le(b, at + 10, 2));
            w.rate = int(Le(b, at + 12, 4));
            w.bits = int(Le(b, at + 22, 2));
        } else if (!std::memcmp(b.data() + at, "data", 4) && w.bits == 16) {
            // Reached only after a format chunk has set 16 bits, so the samples stay empty for
            // other depths. A last odd byte is dropped.
            for (uint32_t i = 0; i + 1 < size; i += 2) w.samples.push_back(int16_t(Le(b, at + 8 + i, 2)));
        }
        // Chunks start on even offsets: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return w;
}

}  // namespace arttest
