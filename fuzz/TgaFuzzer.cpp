// libFuzzer target for picture loading: any bytes written as a .tga file must load
// or be refused with a box, never read past the file or crash.
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "kit/platform/headless/Headless.h"

namespace {
KScreen* screen = nullptr;
std::string picturePath;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Headless::Reset();
    screen = new KScreen();
    screen->CreateGameWindow(640, 480, 16, true, "Zirp");
    picturePath = "/tmp/zirp-tga-fuzz-" + std::to_string(::getpid()) + ".tga";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(picturePath.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    if (size > 0) {
        std::fwrite(data, 1, size, file);
    }
    std::fclose(file);
    KGraphic picture;
    if (picture.LoadPicture(picturePath.c_str(), true, true, true)) {
        // a loaded picture fits its texture, and the kept copy is whole
        int side = static_cast<int>(picture.GetTextureSide());
        if (picture.GetWidth() > side || picture.GetHeight() > side || picture.GetKeptPixels() == nullptr) {
            __builtin_trap();
        }
        volatile uint8_t last = picture.GetKeptPixels()[static_cast<size_t>(side) * side * 4 - 1];
        (void)last;
        picture.BlitAlpha(0, 0, picture.GetWidth(), picture.GetHeight(), 0, 0);
    }
    // The loader read the file into memory; nothing of a run stays in /tmp.
    std::remove(picturePath.c_str());
    Headless::Reset();  // forget the boxes of this input
    return 0;
}
