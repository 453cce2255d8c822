// The kit's costs on the headless platform's offscreen GL: loading a full-screen
// TGA, a frame of blended glyph-sized copies, and the frame grab of a transition.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "kit/platform/headless/Headless.h"

namespace {

// One display for the whole run; the GL context must outlive every picture.
KScreen& Display() {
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
    std::string path = "/tmp/zirp-kit-bench-" + std::to_string(::getpid()) + ".tga";
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = uint8_t(width);
    bytes[13] = uint8_t(width >> 8);
    bytes[14] = uint8_t(height);
    bytes[15] = uint8_t(height >> 8);
    bytes[16] = 32;
    for (int i = 0; i < width * height; ++i) {
        bytes.insert(bytes.end(), {uint8_t(i), uint8_t(i >> 3), uint8_t(i >> 6), uint8_t(i >> 1)});
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

void BM_LoadFullScreenTga(benchmark::State& state) {
    Display();
    std::string path = WriteSheet(640, 480);
    for (auto _ : state) {
        KGraphic picture;
        benchmark::DoNotOptimize(picture.LoadPicture(path.c_str(), true, false, true));
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadFullScreenTga)->Unit(benchmark::kMillisecond);

// A busy play frame: the background and a few hundred gem-sized blended copies.
void BM_FrameOfBlendedCopies(benchmark::State& state) {
    Display();
    std::string path = WriteSheet(640, 480);
    KGraphic sheet;
    sheet.LoadPicture(path.c_str(), true, false, true);
    const int copies = int(state.range(0));
    for (auto _ : state) {
        KGraphic::ResetView();
        sheet.Blit(0, 0, 640, 480, 0, 0);
        for (int i = 0; i < copies; ++i) {
            sheet.BlitAlpha(float(i % 12) * 40, 0, float(i % 12) * 40 + 40, 40, (i % 12) * 40 + 80, (i / 12 % 8) * 40 + 60);
        }
        Headless::ReadPixel(0, 0);  // waits for the frame to be drawn
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_FrameOfBlendedCopies)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_GrabScreen(benchmark::State& state) {
    Display();
    for (auto _ : state) {
        KGraphic grab;
        benchmark::DoNotOptimize(grab.GrabScreen());
    }
}
BENCHMARK(BM_GrabScreen)->Unit(benchmark::kMillisecond);

}  // namespace
