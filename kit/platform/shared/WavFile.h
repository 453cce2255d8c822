// A RIFF WAVE file of PCM samples read into 16-bit frames for a software mixer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace WavFile {

// Decodes 8- or 16-bit PCM, mono or stereo, into interleaved stereo 16-bit frames at
// outputRate (nearest-sample resampling when the file's rate differs). False for any
// other or a damaged file.
bool Decode(const uint8_t* bytes, size_t size, int outputRate, std::vector<int16_t>& stereoFrames);
bool DecodeFile(const char* path, int outputRate, std::vector<int16_t>& stereoFrames);

}  // namespace WavFile
