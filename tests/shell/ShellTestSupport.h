// Shared pieces of the shell's tests: a private program folder and current folder,
// and small pictures and sounds written for the case at hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testing/TempFolder.h"

namespace shelltest {

struct Colour {
    uint8_t r, g, b;
};
struct Fill {
    int x1, y1, x2, y2;  // (x1, y1)-(x2, y2), right and bottom exclusive
    Colour colour;
};

// A 32-bit TGA, bottom-up, opaque, filled with background and then the fills in order.
void WriteTga(const std::string& path, int width, int height, Colour background, const std::vector<Fill>& fills);
// A 24-bit BMP of one colour.
void WriteBmp(const std::string& path, int width, int height, Colour colour);
// A short 16-bit mono WAV.
void WriteWav(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Empty vector when the file does not exist.
std::vector<uint8_t> ReadBytes(const std::string& path);
bool Exists(const std::string& path);

// Colours of the test menu sheet: every part a page draws has its own colour.
inline constexpr Colour kPlainMenu = {40, 40, 40};
inline constexpr Colour kLitItem = {0, 0, 200};
inline constexpr Colour kKnob = {255, 0, 0};
inline constexpr Colour kResetLitColour = {250, 128, 0};
Colour TabColour(int tab);
// data/menu.tga with the menu's regions coloured as above.
void WriteTestMenuSheet(const std::string& path);

// A fresh headless machine with its own program folder (with data/ and data/audio/
// made) and its own current folder; both are removed afterwards.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Program(const std::string& name) const { return programFolder + "/" + name; }
    std::string Current(const std::string& name) const { return currentFolder + "/" + name; }
    // The click sound and the menu sheet, enough for the menu to click and light up.
    void WriteMenuFiles();

    std::string programFolder, currentFolder;

private:
    std::unique_ptr<testfiles::TempFolder> root;
    std::string previousCurrent;
};

}  // namespace shelltest
