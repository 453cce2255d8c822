// What the page's platform shares between its own files. Local to the web build.
#pragma once

#include <cstdint>
#include <vector>

namespace WebPlatform {

// The whole file; false when it cannot be opened (bytes then empty).
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes);

}  // namespace WebPlatform
