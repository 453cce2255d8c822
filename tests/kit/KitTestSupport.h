// Shared fixture and small file writers for the kit's tests: a fresh headless
// screen per test, and TGA, BMP and WAV files made on the spot.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/KCompositor.h"
#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "kit/platform/headless/Headless.h"
#include "testing/TempFolder.h"
#include "testing/TestFiles.h"

namespace kittest {

using testfiles::PixelFunction;
using testfiles::Rgba;

using testfiles::BmpBytes;
using testfiles::TgaBytes;
using testfiles::WavBytes;

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(testfiles::WriteBytes(path, bytes)) << path;
}

inline void WriteTga(const std::string& path, int width, int height, int bits, const PixelFunction& colour,
                     bool withPrefix = false) {
    WriteBytes(path, TgaBytes(width, height, bits, colour, withPrefix));
}

inline void WriteBmp(const std::string& path, int width, int height, const PixelFunction& colour) {
    WriteBytes(path, BmpBytes(width, height, colour));
}

inline void WriteWav(const std::string& path, int sampleCount = 441) { WriteBytes(path, WavBytes(sampleCount)); }

// The frame is drawn by OpenGL (not by the CPU compositor): GL's own state can be read.
inline bool OnGl() { return Platform::GetRenderer() == Platform::Renderer::Gl; }

inline Headless::Rgb Pixel(int x, int y) { return Headless::ReadPixel(x, y); }
inline Headless::Rgb RgbOf(const Rgba& c) { return {c[0], c[1], c[2]}; }
constexpr Headless::Rgb kBlack{0, 0, 0};

// A fresh machine and a freshly opened 640 x 480 display for every test.
class ScreenTest : public testing::Test {
protected:
    void SetUp() override {
        Headless::Reset();
        screen_ = new KScreen();
        ASSERT_TRUE(screen_->CreateGameWindow(640, 480, 16, true, "Zirp"));
        ASSERT_TRUE(Headless::MessageBoxes().empty());
        KGraphic::SetView(0, 0, 0, 1, true);
    }
    void TearDown() override {
        pictures_.clear();
        delete screen_;
        screen_ = nullptr;
        Headless::Reset();
    }
    // Loads a picture made by the test; the picture is freed with the fixture.
    KGraphic* Load(const std::string& path, bool keepPixels = false) {
        auto* picture = new KGraphic();
        pictures_.emplace_back(picture);
        loaded_ = picture->LoadPicture(path.c_str(), true, keepPixels, true);
        return picture;
    }
    KGraphic* LoadTga(const std::string& name, int width, int height, int bits, const PixelFunction& colour,
                      bool keepPixels = false) {
        std::string path = dir_.File(name);
        WriteTga(path, width, height, bits, colour);
        return Load(path, keepPixels);
    }
    static std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        for (const auto& box : Headless::MessageBoxes()) captions.push_back(box.caption);
        return captions;
    }

    testfiles::TempFolder dir_{"kit"};
    KScreen* screen_ = nullptr;
    std::vector<std::unique_ptr<KGraphic>> pictures_;
    bool loaded_ = false;
};

}  // namespace kittest
