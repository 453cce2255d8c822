// WAVE decoding for platforms that mix sound themselves.
#include "kit/platform/shared/WavFile.h"

#include <cstring>

#include "kit/platform/shared/WholeFile.h"

namespace WavFile {

namespace {
// Builds little-endian values byte by byte, so neither the host's byte order nor the alignment of
// the address matters.
uint32_t Read16(const uint8_t* at) { return uint32_t(at[0]) | uint32_t(at[1]) << 8; }
uint32_t Read32(const uint8_t* at) { return Read16(at) | Read16(at + 2) << 16; }
constexpr uint32_t kPcmFormat = 1;
}  // namespace

// Walks the chunks to find the format and the samples, then resamples. The two chunks may come in
// either order, since they are combined only after the walk.
bool Decode(const uint8_t* bytes, size_t size, int outputRate, std::vector<int16_t>& stereoFrames) {
    stereoFrames.clear();
    if (!bytes || size < 12 || outputRate <= 0 || std::memcmp(bytes, "RIFF", 4) != 0 ||
        std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;
    uint32_t channels = 0, rate = 0, bits = 0;
    const uint8_t* data = nullptr;
    size_t dataBytes = 0;
    for (size_t at = 12; at + 8 <= size;) {  // chunks: id, length, body padded to even length
        const uint32_t length = Read32(bytes + at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within size, so this subtraction cannot wrap, whereas body
        // + length could where size_t is 32 bits.
        if (length > size - body) return false;
        if (std::memcmp(bytes + at, "fmt ", 4) == 0) {
            // The last field read below ends at byte 16 of the body.
            if (length < 16 || Read16(bytes + body) != kPcmFormat) return false;
            channels = Read16(bytes + body + 2);
            rate = Read32(bytes + body + 4);
            bits = Read16(bytes + body + 14);
        } else if (std::memcmp(bytes + at, "data", 4) == 0) {
            data = bytes + body;
            dataBytes = length;
        }
        at = body + length + (length & 1);
    }
    if (!data || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0) return false;
    const size_t frameBytes = channels * bits / 8;
    const size_t inFrames = dataBytes / frameBytes;
    const size_t outFrames = size_t(uint64_t(inFrames) * uint64_t(outputRate) / rate);
    stereoFrames.resize(outFrames * 2);
    for (size_t frame = 0; frame < outFrames; ++frame) {
        // Going from 22050 to 44100, output frames 2 and 3 both take source frame 1. Rounding down
        // here and in outFrames keeps source below inFrames.
        const size_t source = size_t(uint64_t(frame) * rate / uint64_t(outputRate));
        for (uint32_t side = 0; side < 2; ++side) {
            const uint8_t* at = data + source * frameBytes + (channels == 2 ? side : 0) * (bits / 8);
            // 8-bit samples are unsigned around 128: 0 becomes -32768 and 255 becomes 32512. Mono
            // input feeds both sides.
            const int value = bits == 16 ? int(int16_t(Read16(at))) : (int(at[0]) - 128) * 256;
            stereoFrames[frame * 2 + side] = int16_t(value);
        }
    }
    return true;
}

bool DecodeFile(const char* path, int outputRate, std::vector<int16_t>& stereoFrames) {
    stereoFrames.clear();
    std::vector<uint8_t> bytes;
    return ReadWholeFile(path, bytes) == WholeFileRead::Read &&
           Decode(bytes.data(), bytes.size(), outputRate, stereoFrames);
}

}  // namespace WavFile
