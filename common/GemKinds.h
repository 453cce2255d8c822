// How many colours of gem there are: the board deals them, the play screen and the
// art generator have a picture of each.
#pragma once

#include <cstdint>

constexpr int kGemKindCount = 7;  // gem colours on the board and pictures of them
using GemKind = int16_t;          // 0..kGemKindCount - 1
