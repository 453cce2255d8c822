// Whole frames of the game's kinds, on whichever renderer the headless platform draws
// with (ZIRP_RENDERER=gl or software): a frame drawn whole, a 5 % band of rows
// changing, a transition frame, and a board whose specials animate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "kit/KFrameRecorder.h"
#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "kit/platform/headless/Headless.h"

namespace {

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

// A 32-bit TGA of width x height with every texel different and alpha varying.
std::string WriteSheet(int width, int height) {
    std::string path = "/tmp/zirp-frame-bench-" + std::to_string(::getpid()) + ".tga";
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

struct Scene {
    KGraphic sheet;
    Scene() {
        const std::string path = WriteSheet(640, 480);
        sheet.LoadPicture(path.c_str(), true, false, true);
        std::remove(path.c_str());
    }
    // The background and 8 x 12 gems, as a game frame starts.
    // shift moves the background's source across, so that every pixel changes.
    void DrawBoard(int shift = 0) {
        KGraphic::ResetView();
        sheet.Blit(float(shift), 0, float(640 + shift), 480, 0, 0);
        for (int gem = 0; gem < 96; ++gem) {
            sheet.BlitAlpha(float(gem % 7) * 42, 42, float(gem % 7) * 42 + 42, 84, 71 + (gem % 12) * 42,
                            90 + (gem / 12) * 42);
        }
    }
};

// Shows the frame and waits until it is drawn.
void Present() {
    KScreen::Flip(false);
    Headless::ReadPixel(0, 0);
}

void Label(benchmark::State& state) {
    state.SetLabel(Platform::GetRenderer() == Platform::Renderer::Software ? "software" : "gl");
}

}  // namespace

// Every pixel changes: the board drawn whole.
void BM_FullFrame(benchmark::State& state) {
    Display();
    Scene scene;
    Label(state);
    KFrameRecorder::SetPartialReplay(false);
    int frame = 0;
    for (auto _ : state) {
        scene.DrawBoard(frame++ % 2);
        Present();
    }
    KFrameRecorder::SetPartialReplay(true);
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

// 24 of 480 rows change each frame, the rest stays.
void BM_FivePercentBand(benchmark::State& state) {
    Display();
    Scene scene;
    Label(state);
    int frame = 0;
    for (auto _ : state) {
        scene.DrawBoard();
        const float from = float((frame++ % 2) * 24);
        scene.sheet.Blit(0, from, 640, from + 24, 0, 228);
        Present();
    }
}
BENCHMARK(BM_FivePercentBand)->Unit(benchmark::kMicrosecond);

// The old screen spinning away and the new one spinning in, halfway.
void BM_TransitionFrame(benchmark::State& state) {
    Display();
    Scene scene;
    Label(state);
    scene.DrawBoard();
    KGraphic grab;
    grab.GrabScreen();
    int frame = 0;
    for (auto _ : state) {
        const float t = 0.3f + 0.01f * float(frame++ % 40);
        KGraphic::SetView(0, 0, 0, 1.0f, true);
        grab.BlitTransformed(0, 0, 640, 480, 0, 0, 360.0f * (1 - t), 1 - t, 1 - t);
        scene.sheet.BlitTransformed(0, 0, 640, 480, 0, 0, 360.0f * t, t, t);
        Present();
    }
}
BENCHMARK(BM_TransitionFrame)->Unit(benchmark::kMicrosecond);

// A still board where five specials pulse and a gem spins away: only they are drawn again.
void BM_BoardWithSpecialsAnimating(benchmark::State& state) {
    Display();
    Scene scene;
    Label(state);
    int frame = 0;
    for (auto _ : state) {
        scene.DrawBoard();
        for (int special = 0; special < 5; ++special) {
            const float pulse = 0.75f + 0.25f * std::sin(float(frame) * 0.1f + float(special));
            scene.sheet.BlitTransformed(0, 84, 42, 126, 71 + special * 2 * 42, 90 + special * 42, 0, 1, pulse);
        }
        const float vanish = 1.0f - float(frame % 40) * 0.025f;
        scene.sheet.BlitTransformed(42, 42, 84, 84, 71 + 6 * 42, 90 + 3 * 42, float(frame * 9), vanish, vanish);
        ++frame;
        Present();
    }
}
BENCHMARK(BM_BoardWithSpecialsAnimating)->Unit(benchmark::kMicrosecond);
