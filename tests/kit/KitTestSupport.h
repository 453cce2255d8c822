// Shared fixture and small file writers for the kit's tests: a fresh headless
// screen per test, and TGA, BMP and WAV files made on the spot.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "kit/platform/headless/Headless.h"

namespace kittest {

using Rgba = std::array<uint8_t, 4>;
// Colour of picture pixel (x, y), y counted from the top.
using PixelFunction = std::function<Rgba(int x, int y)>;

// A folder of its own for each test, removed afterwards.
class TempDir {
public:
    TempDir() {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "kit";
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::temp_directory_path() /
                ("zirp-kit-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// An uncompressed true-colour TGA, bottom row first, as the game's art is stored.
inline std::vector<uint8_t> TgaBytes(int width, int height, int bits, const PixelFunction& colour,
                                     bool withPrefix = false) {
    std::vector<uint8_t> bytes;
    if (withPrefix) bytes = {0x70, 0x69, 0x68, 0x73};
    std::vector<uint8_t> header(18, 0);
    header[2] = 2;
    header[12] = uint8_t(width & 0xFF);
    header[13] = uint8_t(width >> 8);
    header[14] = uint8_t(height & 0xFF);
    header[15] = uint8_t(height >> 8);
    header[16] = uint8_t(bits);
    bytes.insert(bytes.end(), header.begin(), header.end());
    int bytesPerPixel = bits / 8;
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) {
            Rgba c = colour ? colour(x, row) : Rgba{0, 0, 0, 255};
            uint8_t pixel[4] = {c[2], c[1], c[0], c[3]};  // blue, green, red, alpha
            for (int i = 0; i < bytesPerPixel; ++i) bytes.push_back(i < 4 ? pixel[i] : 0);
        }
    }
    return bytes;
}

inline void WriteTga(const std::string& path, int width, int height, int bits, const PixelFunction& colour,
                     bool withPrefix = false) {
    WriteBytes(path, TgaBytes(width, height, bits, colour, withPrefix));
}

// A 24-bit BMP; each row padded to a multiple of 4 bytes as the format requires.
inline void WriteBmp(const std::string& path, int width, int height, const PixelFunction& colour) {
    int rowBytes = (width * 3 + 3) / 4 * 4;
    uint32_t dataBytes = uint32_t(rowBytes * height);
    std::vector<uint8_t> bytes(54 + dataBytes, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, uint32_t(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, dataBytes);
    for (int row = 0; row < height; ++row) {
        int y = height - 1 - row;  // bottom-up
        for (int x = 0; x < width; ++x) {
            Rgba c = colour(x, y);
            size_t at = 54 + size_t(row) * rowBytes + size_t(x) * 3;
            bytes[at] = c[2];
            bytes[at + 1] = c[1];
            bytes[at + 2] = c[0];
        }
        for (int pad = width * 3; pad < rowBytes; ++pad) bytes[54 + size_t(row) * rowBytes + pad] = 0xEE;
    }
    WriteBytes(path, bytes);
}

// A short 16-bit mono PCM sound.
inline void WriteWav(const std::string& path, int sampleCount = 441) {
    uint32_t dataBytes = uint32_t(sampleCount * 2);
    std::vector<uint8_t> bytes(44 + dataBytes, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
    };
    auto put16 = [&](size_t at, uint16_t v) {
        bytes[at] = uint8_t(v);
        bytes[at + 1] = uint8_t(v >> 8);
    };
    std::copy_n("RIFF", 4, bytes.begin());
    put32(4, 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, bytes.begin() + 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, 44100);
    put32(28, 44100 * 2);
    put16(32, 2);
    put16(34, 16);
    std::copy_n("data", 4, bytes.begin() + 36);
    put32(40, dataBytes);
    for (int i = 0; i < sampleCount; ++i) put16(44 + size_t(i) * 2, uint16_t((i % 50) * 400));
    WriteBytes(path, bytes);
}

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

    TempDir dir_;
    KScreen* screen_ = nullptr;
    std::vector<std::unique_ptr<KGraphic>> pictures_;
    bool loaded_ = false;
};

}  // namespace kittest
