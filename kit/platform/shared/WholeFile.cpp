/*
 * Reads a file in chunks until no more bytes come, then uses ferror to tell its end from a read
 * error, which leaves the bytes read so far in place.
 */
#include "kit/platform/shared/WholeFile.h"

#include <cstdio>

WholeFileRead ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) return WholeFileRead::Missing;
    uint8_t chunk[1 << 16];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? WholeFileRead::Failed : WholeFileRead::Read;
}
