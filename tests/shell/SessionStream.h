// What SessionFrames writes for each present: a header, then the changed region's
// RGB bytes row by row, then (from the software renderer) how each of its pixels was
// drawn, one byte each. A header with present -1 ends the stream.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace SessionStream {

constexpr int kWidth = 640, kHeight = 480;

enum class Phase : int32_t { Menu = 0, Game = 1, GameOver = 2 };

struct Header {
    int32_t present;
    int32_t phase;
    int32_t x1, y1, x2, y2;  // the changed region; empty when nothing changed
    int32_t hasKinds;
};

inline bool RegionValid(const Header& h) {
    return h.x1 >= 0 && h.y1 >= 0 && h.x2 <= kWidth && h.y2 <= kHeight && h.x1 <= h.x2 && h.y1 <= h.y2;
}

// frame: the whole frame's RGB; kinds: one byte a pixel of the whole frame.
inline bool Write(std::FILE* out, const Header& header, const std::vector<uint8_t>& frame,
                  const std::vector<uint8_t>& kinds) {
    if (std::fwrite(&header, sizeof header, 1, out) != 1) return false;
    if (header.present < 0 || !RegionValid(header)) return true;
    const size_t width = size_t(header.x2 - header.x1);
    for (int y = header.y1; y < header.y2; ++y) {
        const size_t at = size_t(y) * kWidth + size_t(header.x1);
        if (frame.size() < (at + width) * 3 || std::fwrite(&frame[at * 3], 3, width, out) != width) return false;
    }
    if (header.hasKinds) {
        for (int y = header.y1; y < header.y2; ++y) {
            const size_t at = size_t(y) * kWidth + size_t(header.x1);
            if (kinds.size() < at + width || std::fwrite(&kinds[at], 1, width, out) != width) return false;
        }
    }
    return true;
}

// Reads one present into the whole frame and kinds it keeps; false at the end or on a short read.
inline bool Read(std::FILE* in, Header& header, std::vector<uint8_t>& frame, std::vector<uint8_t>& kinds) {
    if (std::fread(&header, sizeof header, 1, in) != 1 || header.present < 0 || !RegionValid(header)) return false;
    frame.resize(size_t(kWidth) * kHeight * 3);
    kinds.resize(size_t(kWidth) * kHeight);
    const size_t width = size_t(header.x2 - header.x1);
    for (int y = header.y1; y < header.y2; ++y) {
        const size_t at = size_t(y) * kWidth + size_t(header.x1);
        if (std::fread(&frame[at * 3], 3, width, in) != width) return false;
    }
    if (header.hasKinds) {
        for (int y = header.y1; y < header.y2; ++y) {
            const size_t at = size_t(y) * kWidth + size_t(header.x1);
            if (std::fread(&kinds[at], 1, width, in) != width) return false;
        }
    }
    return true;
}

}  // namespace SessionStream
