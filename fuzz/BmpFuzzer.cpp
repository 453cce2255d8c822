// libFuzzer target for the BMP decoder: the header check and the decode the game
// uses. A header that passes must promise no more than the bytes hold, and the
// decode must give exactly width x height x 3 bytes.
#include <cstdint>
#include <vector>

#include "kit/BmpDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BmpHeader header;
    const char* failure = nullptr;
    const bool headerOk = ReadBmpHeader(data, size, header, failure);
    if (headerOk != (failure == nullptr)) __builtin_trap();
    if (headerOk && (header.pixelOffset + header.rowBytes * size_t(header.height) > size ||
                     header.width > kMaxPictureSide || header.height > kMaxPictureSide))
        __builtin_trap();

    std::vector<uint8_t> pixels;
    int width = -1, height = -1;
    const bool decoded = DecodeBmp(data, size, pixels, width, height, failure);
    if (decoded != headerOk) __builtin_trap();
    if (!decoded) {
        if (!pixels.empty() || failure == nullptr) __builtin_trap();
        return 0;
    }
    if (width != header.width || height != header.height || pixels.size() != size_t(width) * size_t(height) * 3)
        __builtin_trap();
    return 0;
}
