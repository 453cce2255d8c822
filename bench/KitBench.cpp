// The kit's costs on the headless platform's offscreen GL: loading a full-screen
// TGA, a frame of blended copies, the frame grab of a transition, and a play frame
// drawn whole, drawn inside what changed, or skipped.
#include <benchmark/benchmark.h>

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

void LoadSheetRepeatedly(benchmark::State& state, int width, int height) {
    Display();
    std::string path = WriteSheet(width, height);
    for (auto _ : state) {
        KGraphic picture;
        benchmark::DoNotOptimize(picture.LoadPicture(path.c_str(), true, false, true));
    }
    std::remove(path.c_str());
}

void BM_LoadFullScreenTga(benchmark::State& state) { LoadSheetRepeatedly(state, 640, 480); }
BENCHMARK(BM_LoadFullScreenTga)->Unit(benchmark::kMillisecond);

// A sheet the size of the menu's and the play screen's (1024 x 1024, its own square).
void BM_LoadSquareSheetTga(benchmark::State& state) { LoadSheetRepeatedly(state, 1024, 1024); }
BENCHMARK(BM_LoadSquareSheetTga)->Unit(benchmark::kMillisecond);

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
            sheet.BlitAlpha(float(i % 12) * 40, 0, float(i % 12) * 40 + 40, 40, (i % 12) * 40 + 80,
                            (i / 12 % 8) * 40 + 60);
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

// --- A play frame's cost: drawn whole, drawn inside what changed, or skipped --------------

// A play-like frame: the background, 8 x 12 gems, and whatever moves on top.
struct PlayScene {
    KGraphic sheet;
    std::string path = WriteSheet(640, 480);
    PlayScene() { sheet.LoadPicture(path.c_str(), true, false, true); }
    ~PlayScene() { std::remove(path.c_str()); }
    void DrawBoard(int skipGem) {
        KGraphic::ResetView();
        sheet.Blit(0, 0, 640, 480, 0, 0);
        for (int gem = 0; gem < 96; ++gem) {
            if (gem == skipGem) continue;
            sheet.BlitAlpha(float(gem % 7) * 40, 40, float(gem % 7) * 40 + 40, 80, 80 + (gem % 12) * 40,
                            60 + (gem / 12) * 40);
        }
    }
};

// Argument 1: drawn only inside what changed; 0: drawn whole.
void SetReplay(benchmark::State& state) {
    KFrameRecorder::SetPartialReplay(state.range(0) != 0);
    state.SetLabel(state.range(0) != 0 ? "inside what changed" : "whole");
}

// The idle hint: one gem pulses, every other pixel stays.
void BM_FrameOneGemPulsing(benchmark::State& state) {
    Display();
    PlayScene scene;
    SetReplay(state);
    int frame = 0;
    for (auto _ : state) {
        scene.DrawBoard(17);
        const float pulse = 0.5f + 0.5f * float(frame++ % 20) / 20.0f;
        scene.sheet.BlitTransformed(0, 40, 40, 80, 80 + 5 * 40, 60 + 40, 0, pulse, pulse);
        KScreen::Flip(false);
        Headless::ReadPixel(0, 0);  // waits for the frame to be drawn
    }
    KFrameRecorder::SetPartialReplay(true);
}
BENCHMARK(BM_FrameOneGemPulsing)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A cascade: three columns of gems falling and a few vanishing, turned and zoomed.
void BM_FrameCascade(benchmark::State& state) {
    Display();
    PlayScene scene;
    SetReplay(state);
    int frame = 0;
    for (auto _ : state) {
        scene.DrawBoard(-1);
        const int fall = (frame * 7) % 320;
        for (int column : {2, 5, 9}) {
            for (int row = 0; row < 4; ++row) {
                scene.sheet.BlitAlpha(80, 40, 120, 80, 80 + column * 40, 20 + row * 40 + fall);
            }
        }
        for (int gem = 0; gem < 5; ++gem) {
            const float scale = 1.0f - float(frame % 40) * 0.025f;
            scene.sheet.BlitTransformed(120, 40, 160, 80, 120 + gem * 80, 300, float(frame * 6), scale, scale);
        }
        ++frame;
        KScreen::Flip(false);
        Headless::ReadPixel(0, 0);
    }
    KFrameRecorder::SetPartialReplay(true);
}
BENCHMARK(BM_FrameCascade)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A still board or a paused game: the frame is recorded, found equal and not drawn.
void BM_FrameSkipped(benchmark::State& state) {
    Display();
    PlayScene scene;
    for (auto _ : state) {
        scene.DrawBoard(-1);
        KScreen::Flip(false);
    }
}
BENCHMARK(BM_FrameSkipped)->Unit(benchmark::kMicrosecond);
