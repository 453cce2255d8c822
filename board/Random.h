// The program's one random generator: the classic linear congruential sequence,
// written out so that one seed gives one game on every platform.
#pragma once

#include <cstdint>

void SeedRandom(uint32_t seed);
int Random();  // 0..32767
