/*
 * Creates the benchmarks' shared screen on first use and writes generated pictures to disk for
 * callers to load and delete.
 */
#include "bench/BenchSupport.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "kit/platform/headless/Headless.h"

namespace benchsupport {

KScreen& Display() {
    // Never deleted, so no destructor runs on the screen at exit.
    static KScreen* screen = [] {
        Headless::Reset();
        auto* made = new KScreen();
        made->CreateGameWindow(640, 480, 16, true, "Zirp");
        KGraphic::SetTextureFiltering(true);
        return made;
    }();
    return *screen;
}

std::string WriteSheet(int width, int height) {
    // One name per process: a second sheet overwrites the first.
    std::string path = "/tmp/zirp-bench-" + std::to_string(::getpid()) + ".tga";
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;
    // Low byte first: 640 becomes 128, 2.
    bytes[12] = uint8_t(width);
    bytes[13] = uint8_t(width >> 8);
    bytes[14] = uint8_t(height);
    bytes[15] = uint8_t(height >> 8);
    bytes[16] = 32;
    for (int i = 0; i < width * height; ++i) {
        // Blue, green, red, alpha; alpha steps every second texel and wraps after 512.
        bytes.insert(bytes.end(), {uint8_t(i), uint8_t(i >> 3), uint8_t(i >> 6), uint8_t(i >> 1)});
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

}  // namespace benchsupport
