// libFuzzer target for the recording file: any bytes are either refused with a
// reason or read as a recording that writes and reads back the same.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "play/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Recording read;
    std::string problem;
    if (!DecodeRecording(data, size, read, problem)) {
        if (problem.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const std::vector<uint8_t> again = EncodeRecording(read);
    Recording reread;
    if (!DecodeRecording(again.data(), again.size(), reread, problem)) __builtin_trap();
    if (reread.mode != read.mode || reread.difficulty != read.difficulty || reread.chosenDeal != read.chosenDeal ||
        reread.seed != read.seed || reread.frameCount != read.frameCount)
        __builtin_trap();
    for (int i = 0; i < kRankedPlaces; ++i)
        if (reread.places[i] != read.places[i]) __builtin_trap();
    // Runs that the file split but that hold the same frame are one run when written again.
    uint64_t frame = 0, frameAgain = 0;
    size_t run = 0, runAgain = 0;
    uint32_t used = 0, usedAgain = 0;
    while (frame < read.frameCount) {
        while (used == read.runs[run].repeats) ++run, used = 0;
        while (usedAgain == reread.runs[runAgain].repeats) ++runAgain, usedAgain = 0;
        if (!(read.runs[run].frame == reread.runs[runAgain].frame)) __builtin_trap();
        // Step to the end of the shorter of the two runs at once: millions of frames may be claimed.
        const uint32_t step = std::min(read.runs[run].repeats - used, reread.runs[runAgain].repeats - usedAgain);
        used += step;
        usedAgain += step;
        frame += step;
        frameAgain += step;
    }
    if (frameAgain != reread.frameCount) __builtin_trap();
    return 0;
}
