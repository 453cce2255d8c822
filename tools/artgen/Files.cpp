// File writers of the art generator. Every byte is fixed by the pixels, so two
// runs give the same files.
#include "tools/artgen/Files.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {
// Builds each file whole in memory and hands it to WriteBytes, the one place that touches the
// disk. Multi-byte numbers go through Put16 and Put32, low byte first whatever the machine's own
// order. Sizes and offsets are written ahead of the data they describe, so they are computed from
// the canvas or sample count, or from images encoded beforehand. A header field added or dropped
// must be matched in those sums.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(x & 255);
    v.push_back((x >> 8) & 255);
}
// The low half goes first, so 0x11223344 is stored as 44 33 22 11.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xffff);
    Put16(v, x >> 16);
}

void MakeParent(const std::string& path) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
}

// The canvas's pixels as blue, green, red, alpha, bottom row first: TGA and BMP
// store them alike.
void AppendBgraBottomUp(std::vector<uint8_t>& v, const Canvas& c) {
    std::vector<uint8_t> rgba = c.ToRgba8();
    for (int y = c.Height() - 1; y >= 0; --y)
        for (int x = 0; x < c.Width(); ++x) {
            // The row is widened to size_t before multiplying, so the index is not computed in
            // int. At width 10, pixel (3, 2) starts at byte 92.
            const uint8_t* p = &rgba[(size_t(y) * c.Width() + x) * 4];
            v.push_back(p[2]);
            v.push_back(p[1]);
            v.push_back(p[0]);
            v.push_back(p[3]);
        }
}
}  // namespace

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    MakeParent(path);
    // Binary mode matters on Windows, where text mode would put an extra byte before every byte of
    // value 10.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(f);
}

void WriteTga(const std::string& path, const Canvas& c) {
    // These twelve bytes and the six that follow form the fixed 18-byte header; the 2 means
    // uncompressed true colour. Width and height get 16 bits each, so neither may exceed 65535.
    std::vector<uint8_t> v = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(v, uint32_t(c.Width()));
    Put16(v, uint32_t(c.Height()));
    v.push_back(32);
    v.push_back(8);  // eight alpha bits, origin at the bottom left
    AppendBgraBottomUp(v, c);
    WriteBytes(path, v);
}

void WriteBmp24(const std::string& path, const Canvas& c) {
    // Rounds up to a multiple of four: width 5 needs 15 bytes and takes 16, width 4 needs 12 and
    // stays at 12.
    int rowBytes = (c.Width() * 3 + 3) / 4 * 4;
    uint32_t pixelBytes = uint32_t(rowBytes) * c.Height();
    std::vector<uint8_t> v = {'B', 'M'};
    // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
    // pixels.
    Put32(v, 54 + pixelBytes);
    Put32(v, 0);
    Put32(v, 54);
    Put32(v, 40);
    Put32(v, uint32_t(c.Width()));
    // A positive height tells readers that the bottom row comes first, which the loop below must
    // honour.
    Put32(v, uint32_t(c.Height()));
    Put16(v, 1);
    Put16(v, 24);
    Put32(v, 0);
    Put32(v, pixelBytes);
    Put32(v, 2835);
    Put32(v, 2835);
    Put32(v, 0);
    Put32(v, 0);
    std::vector<uint8_t> rgba = c.ToRgba8();
    for (int y = c.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < c.Width(); ++x) {
            const uint8_t* p = &rgba[(size_t(y) * c.Width() + x) * 4];
            // The format has no alpha: flatten onto black.
            v.push_back(uint8_t(p[2] * p[3] / 255));
            // Opaque pixels keep their value exactly; 200 at alpha 128 becomes 100, the fraction
            // dropped.
            v.push_back(uint8_t(p[1] * p[3] / 255));
            v.push_back(uint8_t(p[0] * p[3] / 255));
        }
        for (int k = c.Width() * 3; k < rowBytes; ++k) v.push_back(0);
    }
    WriteBytes(path, v);
}

void WriteBmp32(const std::string& path, const Canvas& c) {
    // The fields from this size up to the reserved one must add up to 124 bytes, or the pixels
    // would not start at the stated offset of 138. Four-byte pixels need no row padding.
    const uint32_t headerBytes = 124;
    uint32_t pixelBytes = uint32_t(c.Width()) * c.Height() * 4;
    std::vector<uint8_t> v = {'B', 'M'};
    Put32(v, 14 + headerBytes + pixelBytes);
    Put32(v, 0);
    Put32(v, 14 + headerBytes);
    Put32(v, headerBytes);
    Put32(v, uint32_t(c.Width()));
    Put32(v, uint32_t(c.Height()));
    Put16(v, 1);
    Put16(v, 32);
    Put32(v, 3);  // bit fields
    Put32(v, pixelBytes);
    Put32(v, 2835);
    Put32(v, 2835);
    Put32(v, 0);
    Put32(v, 0);
    // Masks for red, green, blue and alpha. Read as a little-endian word, they match the blue,
    // green, red, alpha byte order that AppendBgraBottomUp stores.
    Put32(v, 0x00ff0000);
    Put32(v, 0x0000ff00);
    Put32(v, 0x000000ff);
    Put32(v, 0xff000000);
    Put32(v, 0x73524742);                     // sRGB colour space
    for (int k = 0; k < 9; ++k) Put32(v, 0);  // end points
    Put32(v, 0);
    Put32(v, 0);
    Put32(v, 0);  // gamma
    Put32(v, 4);
    Put32(v, 0);
    Put32(v, 0);
    Put32(v, 0);  // intent, profile, reserved
    AppendBgraBottomUp(v, c);
    WriteBytes(path, v);
}

// Callback for the PNG encoder, with the output vector as its context. It appends, so data handed
// over in several pieces would still join in order.
static void AppendBytes(void* context, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(context);
    auto* b = static_cast<uint8_t*>(data);
    v->insert(v->end(), b, b + size);
}

namespace {
std::vector<uint8_t> EncodePng(const Canvas& c) {
    std::vector<uint8_t> rgba = c.ToRgba8();
    std::vector<uint8_t> out;
    stbi_write_png_to_func(AppendBytes, &out, c.Width(), c.Height(), 4, rgba.data(), c.Width() * 4);
    return out;
}
}  // namespace

void WritePng(const std::string& path, const Canvas& c) { WriteBytes(path, EncodePng(c)); }

void WriteIco(const std::string& path, const std::vector<Canvas>& sizes) {
    std::vector<std::vector<uint8_t>> images;
    for (const Canvas& c : sizes) images.push_back(EncodePng(c));
    std::vector<uint8_t> v;
    Put16(v, 0);
    Put16(v, 1);
    Put16(v, uint32_t(images.size()));  // reserved, type icon, count
    // The images follow the 6-byte header and one 16-byte entry each. Two images of 900 and 400
    // bytes start at 38 and 938, so they must be appended in entry order.
    uint32_t offset = 6 + 16 * uint32_t(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const int w = sizes[i].Width(), h = sizes[i].Height();
        v.push_back(uint8_t(w >= 256 ? 0 : w));  // 0 stands for 256
        v.push_back(uint8_t(h >= 256 ? 0 : h));
        v.push_back(0);
        v.push_back(0);  // no palette, reserved
        Put16(v, 1);
        Put16(v, 32);  // planes, bits per pixel
        Put32(v, uint32_t(images[i].size()));
        Put32(v, offset);
        offset += uint32_t(images[i].size());
    }
    for (const auto& image : images) v.insert(v.end(), image.begin(), image.end());
    WriteBytes(path, v);
}

void WriteWav(const std::string& path, const std::vector<float>& s) {
    uint32_t dataBytes = uint32_t(s.size()) * 2;
    std::vector<uint8_t> v = {'R', 'I', 'F', 'F'};
    // Counts everything after these first eight bytes: 36 of header plus the samples. One second
    // of sound has 88200 data bytes and stores 88236.
    Put32(v, 36 + dataBytes);
    for (char ch : std::string("WAVEfmt ")) v.push_back(uint8_t(ch));
    Put32(v, 16);
    Put16(v, 1);
    Put16(v, 1);
    Put32(v, kSampleRateHz);
    // Bytes per second, then bytes per sample frame: one channel of two bytes.
    Put32(v, kSampleRateHz * 2);
    Put16(v, 2);
    Put16(v, 16);
    for (char ch : std::string("data")) v.push_back(uint8_t(ch));
    Put32(v, dataBytes);
    for (float x : s) {
        // Clamping comes before scaling, since a louder sample would wrap round to the opposite
        // sign in 16 bits. 1.3 gives 32767, -1 gives -32767 and 0.5 rounds to 16384.
        long q = std::lround(std::fmax(-1.0f, std::fmin(1.0f, x)) * 32767.0f);
        Put16(v, uint32_t(int16_t(q)) & 0xffff);
    }
    WriteBytes(path, v);
}
