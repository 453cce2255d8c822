// A whole file read into memory, for the decoders that check a file's every field
// against its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class WholeFileRead { Read, Missing, Failed };
WholeFileRead ReadWholeFile(const char* path, std::vector<uint8_t>& bytes);
