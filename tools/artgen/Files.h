// Writers for the file formats the game reads: TGA, BMP, PNG, ICO and WAV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/Raster.h"

// Makes the folders above the path, then writes; a failure ends the generator.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Uncompressed 32-bit true-colour TGA, bottom row first, blue-green-red-alpha.
void WriteTga(const std::string& path, const Canvas& c);
// 24-bit BMP with rows padded to four bytes, bottom row first.
void WriteBmp24(const std::string& path, const Canvas& c);
// 32-bit BMP with a version-5 header and an alpha mask, so loaders keep the alpha.
void WriteBmp32(const std::string& path, const Canvas& c);
void WritePng(const std::string& path, const Canvas& c);
// A Windows icon file holding one PNG-compressed image per canvas.
void WriteIco(const std::string& path, const std::vector<Canvas>& sizes);
// 16-bit PCM, mono, 44100 Hz; samples in -1..1.
void WriteWav(const std::string& path, const std::vector<float>& samples);

inline constexpr int kSampleRateHz = 44100;
