// libFuzzer target for the TGA decoder: any bytes decode to a whole picture within
// the size limits, or are refused, never read past the input or crash.
#include <cstdint>

#include "kit/BmpDecoder.h"
#include "kit/TgaDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodedPicture picture;
    const TgaDecodeResult result = DecodeTga(data, size, picture);
    if (result != TgaDecodeResult::Ok) {
        if (!picture.rgba.empty() || DescribeTgaDecode(result)[0] == '\0') __builtin_trap();
        return 0;
    }
    if (picture.width > kMaxPictureSide || picture.height > kMaxPictureSide ||
        picture.rgba.size() != size_t(picture.width) * size_t(picture.height) * 4)
        __builtin_trap();
    // Every pixel is readable (the sanitizer sees a short buffer here).
    volatile uint8_t sum = 0;
    for (uint8_t byte : picture.rgba) sum = uint8_t(sum + byte);
    return 0;
}
