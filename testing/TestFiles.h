// Small picture and sound files made on the spot by tests: TGA as the game's art
// is stored, BMP with its row padding, and short WAV sounds.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace testfiles {

// The name under which this process writes a save of path before renaming it into place.
inline std::string SaveTemporaryOf(const std::string& path, int processId = ::getpid()) {
    return path + "." + std::to_string(processId) + ".tmp";
}

using Rgba = std::array<uint8_t, 4>;
// Colour of picture pixel (x, y), y counted from the top.
using PixelFunction = std::function<Rgba(int x, int y)>;

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

inline void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    bytes[at] = uint8_t(v);
    bytes[at + 1] = uint8_t(v >> 8);
}

inline void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    Put16(bytes, at, v & 0xFFFF);
    Put16(bytes, at + 2, v >> 16);
}

// An uncompressed true-colour TGA, bottom row first; withPrefix puts the 4-byte
// prefix 70 69 68 73 in front.
inline std::vector<uint8_t> TgaBytes(int width, int height, int bits, const PixelFunction& colour,
                                     bool withPrefix = false) {
    std::vector<uint8_t> bytes;
    if (withPrefix) bytes = {0x70, 0x69, 0x68, 0x73};
    std::vector<uint8_t> header(18, 0);
    header[2] = 2;  // uncompressed true colour
    Put16(header, 12, uint32_t(width));
    Put16(header, 14, uint32_t(height));
    header[16] = uint8_t(bits);
    if (bits == 32) header[17] = 8;  // eight alpha bits
    bytes.insert(bytes.end(), header.begin(), header.end());
    int bytesPerPixel = bits / 8;
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) {
            Rgba c = colour ? colour(x, row) : Rgba{0, 0, 0, 255};
            uint8_t pixel[4] = {c[2], c[1], c[0], c[3]};  // blue, green, red, alpha
            for (int i = 0; i < bytesPerPixel; ++i) bytes.push_back(i < 4 ? pixel[i] : 0);
        }
    }
    return bytes;
}

inline bool WriteTga(const std::string& path, int width, int height, int bits, const PixelFunction& colour,
                     bool withPrefix = false) {
    return WriteBytes(path, TgaBytes(width, height, bits, colour, withPrefix));
}

// A 24-bit BMP; each row padded to a multiple of 4 bytes with padByte.
inline std::vector<uint8_t> BmpBytes(int width, int height, const PixelFunction& colour, uint8_t padByte = 0xEE) {
    int rowBytes = (width * 3 + 3) / 4 * 4;
    uint32_t dataBytes = uint32_t(rowBytes * height);
    std::vector<uint8_t> bytes(54 + dataBytes, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, uint32_t(bytes.size()));
    Put32(bytes, 10, 54);
    Put32(bytes, 14, 40);
    Put32(bytes, 18, uint32_t(width));
    Put32(bytes, 22, uint32_t(height));
    bytes[26] = 1;
    bytes[28] = 24;
    Put32(bytes, 34, dataBytes);
    for (int row = 0; row < height; ++row) {
        int y = height - 1 - row;  // bottom-up
        for (int x = 0; x < width; ++x) {
            Rgba c = colour(x, y);
            size_t at = 54 + size_t(row) * rowBytes + size_t(x) * 3;
            bytes[at] = c[2];
            bytes[at + 1] = c[1];
            bytes[at + 2] = c[0];
        }
        for (int pad = width * 3; pad < rowBytes; ++pad) bytes[54 + size_t(row) * rowBytes + pad] = padByte;
    }
    return bytes;
}

inline bool WriteBmp(const std::string& path, int width, int height, const PixelFunction& colour,
                     uint8_t padByte = 0xEE) {
    return WriteBytes(path, BmpBytes(width, height, colour, padByte));
}

// A 16-bit PCM sound of the given samples, channels values to a frame.
inline std::vector<uint8_t> WavBytesOf(const std::vector<int16_t>& samples, uint16_t channels = 1,
                                       uint32_t rate = 44100) {
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> bytes(44 + dataBytes, 0);
    std::copy_n("RIFF", 4, bytes.begin());
    Put32(bytes, 4, 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, bytes.begin() + 8);
    Put32(bytes, 16, 16);
    Put16(bytes, 20, 1);  // PCM
    Put16(bytes, 22, channels);
    Put32(bytes, 24, rate);
    Put32(bytes, 28, rate * 2 * channels);
    Put16(bytes, 32, 2 * channels);
    Put16(bytes, 34, 16);
    std::copy_n("data", 4, bytes.begin() + 36);
    Put32(bytes, 40, dataBytes);
    for (size_t i = 0; i < samples.size(); ++i) Put16(bytes, 44 + i * 2, uint16_t(samples[i]));
    return bytes;
}

// A short 16-bit mono PCM sound of sampleCount samples, (i % 50) * 400.
inline std::vector<uint8_t> WavBytes(int sampleCount = 441, uint32_t rate = 44100) {
    std::vector<int16_t> samples(static_cast<size_t>(sampleCount));
    for (int i = 0; i < sampleCount; ++i) samples[size_t(i)] = int16_t((i % 50) * 400);
    return WavBytesOf(samples, 1, rate);
}

inline bool WriteWav(const std::string& path, int sampleCount = 441, uint32_t rate = 44100) {
    return WriteBytes(path, WavBytes(sampleCount, rate));
}

}  // namespace testfiles
