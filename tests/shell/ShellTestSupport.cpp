// Shared pieces of the shell's tests.
#include "tests/shell/ShellTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "kit/KSystem.h"
#include "kit/platform/headless/Headless.h"
#include "play/HighScores.h"
#include "shell/MenuLayout.h"
#include "common/MouseCursor.h"
#include "shell/Shell.h"
#include "testing/TestFiles.h"

namespace shelltest {

namespace {
Fill FillOf(const KRect& r, Colour c) { return {r.x1, r.y1, r.x2, r.y2, c}; }
}  // namespace

// The assertion returns from this helper only: a failed write marks the test as failed, but the
// caller carries on.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(testfiles::WriteBytes(path, bytes)) << path;
}

// A missing file and an empty one look the same here; Exists tells them apart.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    // An int, so that a byte of FF (255) is not taken for EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
    std::fclose(f);
    return bytes;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

void WriteTga(const std::string& path, int width, int height, Colour background, const std::vector<Fill>& fills) {
    WriteBytes(path, testfiles::TgaBytes(width, height, 32, [&](int x, int y) {
                   Colour c = background;
                   for (const Fill& f : fills)  // later fills paint over earlier ones
                       if (x >= f.x1 && x < f.x2 && y >= f.y1 && y < f.y2) c = f.colour;
                   return testfiles::Rgba{c.r, c.g, c.b, 255};
               }));
}

void WriteBmp(const std::string& path, int width, int height, Colour colour) {
    WriteBytes(path, testfiles::BmpBytes(
                         width, height,
                         [&](int, int) {
                             return testfiles::Rgba{colour.r, colour.g, colour.b, 255};
                         },
                         0));
}

void WriteWav(const std::string& path) { WriteBytes(path, testfiles::WavBytes()); }

// Tabs 0 to 3 get red 10, 70, 130 and 190. Tab 5 would wrap round, as 310 does not fit a byte.
Colour TabColour(int tab) { return {uint8_t(10 + 60 * tab), 250, 10}; }

// Order matters, since later fills cover earlier ones: the tabs, the knob and the lit reset button
// come after the pages so that no page can hide them. Whatever no fill touches stays kPlainMenu.
void WriteTestMenuSheet(const std::string& path) {
    std::vector<Fill> fills;
    for (const MenuItem& item : kMenuItems) fills.push_back(FillOf(item.rect.Lowered(kLitOffsetPx), kLitItem));
    fills.push_back(FillOf(kPlayButtonLitSheetRect, {200, 200, 0}));
    fills.push_back(FillOf(kSetupPageSheetRect, {0, 120, 0}));
    fills.push_back(FillOf(kPanelPage.sheetRect, {128, 64, 0}));
    fills.push_back(FillOf(kOptionsPage.sheetRect, {0, 90, 90}));
    fills.push_back(FillOf(kScoresPage.sheetRect, {90, 0, 90}));
    for (int tab = 0; tab < 4; ++tab) fills.push_back(FillOf(kScoreTabs[tab].litSheet, TabColour(tab)));
    fills.push_back(FillOf(kKnobSheetRect, kKnob));
    fills.push_back(FillOf(kResetLit.sheetRect, kResetLitColour));
    WriteTga(path, 1024, 1024, kPlainMenu, fills);
}

// The shell's state is global and outlives a test, so everything is reset here. StartupTest also
// calls TearDown and SetUp in the middle of a test, so the pair has to work repeatedly.
void ShellTest::SetUp() {
    root = std::make_unique<testfiles::TempFolder>("shell");
    programFolder = root->File("program");
    currentFolder = root->File("current");
    std::filesystem::create_directories(programFolder + "/data/audio");
    std::filesystem::create_directories(currentFolder);
    previousCurrent = std::filesystem::current_path().string();
    std::filesystem::current_path(currentFolder);

    Headless::Reset();
    Headless::ResetStartupDialog();
    // Comes after Headless::Reset and before FindProgramFolder, which has to look up this test's
    // folder and not an earlier one.
    Headless::SetProgramFolder(programFolder);
    KSystem::FindProgramFolder();
    ResetShellState();
    ResetHighScores();
    cursorHidden = false;
}

// The hooks go first, as they may refer to locals of a test body that has already ended.
void ShellTest::TearDown() {
    Headless::SetPresentHook(nullptr);
    Headless::SetPumpHook(nullptr);
    Headless::SetMessageBoxHook(nullptr);
    // The process must leave the temporary folder before it is removed, or its current folder
    // would no longer exist.
    std::filesystem::current_path(previousCurrent);
    root.reset();
}

// Relies on the data and data/audio folders made by SetUp.
void ShellTest::WriteMenuFiles() {
    WriteWav(Program("data/audio/click.wav"));
    WriteTestMenuSheet(Program("data/menu.tga"));
}

}  // namespace shelltest
