// The program's one random generator.
#include "board/Random.h"

namespace {
uint32_t randomState = 1;
}

void SeedRandom(uint32_t seed) { randomState = seed; }

int Random() {
    randomState = randomState * 1103515245u + 12345u;
    // Bits 16 to 30 are used because the low bits repeat soonest; seed 1 first gives 16838.
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}
