// Whole frames of the game's kinds, on whichever renderer the headless platform draws
// with (ZIRP_RENDERER=gl or software): a frame drawn whole, a 5 % band of rows
// changing, a transition frame, and a board whose specials animate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchSupport.h"
#include "kit/KFrameRecorder.h"
#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "kit/platform/headless/Headless.h"

namespace {

using benchsupport::Display;
using benchsupport::WriteSheet;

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
