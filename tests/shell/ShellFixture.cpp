// Shared pieces of the shell's tests.
#include "tests/shell/ShellFixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "kit/KSystem.h"
#include "kit/platform/headless/Headless.h"
#include "play/HighScores.h"
#include "shell/MenuLayout.h"
#include "shell/MouseCursor.h"
#include "shell/Shell.h"

namespace shelltest {

namespace {
// Writes small picture and sound files byte by byte and gives each shell test its own folders. The
// picture and sound writers build a whole file in a vector, using Put16 and Put32 for numbers with
// the low byte first, and pass it to WriteBytes. SetUp makes the folders, moves the process into
// one of them and resets the headless platform and the shell's globals. TearDown undoes the move
// before it deletes the folders.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
// The low half goes first, so 0x11223344 comes out as 44 33 22 11.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
Fill FillOf(const KRect& r, Colour c) { return {r.x1, r.y1, r.x2, r.y2, c}; }
}  // namespace

// ASSERT_NE needs a function returning void, and on failure it leaves this helper alone; the
// calling test carries on with the failure recorded. An empty vector still creates the file, with
// length zero.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A missing file and an empty one both give an empty vector; Exists tells them apart.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    // An int, so that the byte 255 is not mistaken for EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
    std::fclose(f);
    return bytes;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Paints into a buffer with the top row first, later fills over earlier ones. Parts of a fill that
// lie outside the picture are dropped.
void WriteTga(const std::string& path, int width, int height, Colour background, const std::vector<Fill>& fills) {
    std::vector<Colour> pixels(size_t(width) * height, background);
    for (const Fill& f : fills) {
        for (int y = f.y1; y < f.y2; ++y)
            for (int x = f.x1; x < f.x2; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * width + x] = f.colour;
    }
    // These 12 bytes, the two sizes and the two bytes after them make up the 18-byte TGA header.
    // The 2 in third place means uncompressed true colour.
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(out, width);
    Put16(out, height);
    out.push_back(32);
    out.push_back(8);  // eight alpha bits, bottom row first
    // Rows are written from the last to the first, to match the bottom-up order the header
    // declares.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Colour& c = pixels[size_t(y) * width + x];
            out.insert(out.end(), {c.b, c.g, c.r, 255});
        }
    }
    WriteBytes(path, out);
}

void WriteBmp(const std::string& path, int width, int height, Colour colour) {
    // BMP rows are padded to a multiple of four bytes: a width of 101 needs 303, rounded up to
    // 304, so one zero follows each row.
    const int rowBytes = (width * 3 + 3) & ~3;
    std::vector<uint8_t> out = {'B', 'M'};
    // The pixels start at 54, after a 14-byte file header and a 40-byte info header.
    Put32(out, 54 + rowBytes * height);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, 24);
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) out.insert(out.end(), {colour.b, colour.g, colour.r});
        for (int pad = width * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    WriteBytes(path, out);
}

// Ten milliseconds of sawtooth: 441 samples at 44100 per second, rising from 0 to 9800 every 50
// samples. The data takes 882 bytes, so the size in the RIFF header is 36 + 882 = 918, the file's
// length less its first 8 bytes.
void WriteWav(const std::string& path) {
    const uint32_t samples = 441;
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    Put32(out, 36 + samples * 2);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, 44100);
    Put32(out, 44100 * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) Put16(out, (i % 50) * 200);
    WriteBytes(path, out);
}

// Red tells the tabs apart: 10, 70, 130 and 190 for tabs 0 to 3.
Colour TabColour(int tab) { return {uint8_t(10 + 60 * tab), 250, 10}; }

// The regions come from the menu's own layout constants, so the sheet follows a change in the
// layout. Where regions overlap, the one pushed later shows.
void WriteTestMenuSheet(const std::string& path) {
    std::vector<Fill> fills;
    for (const MenuItem& item : kMenuItems) fills.push_back(FillOf(item.rect.Lowered(kMenuLitOffsetPx), kLitItem));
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

void ShellTest::SetUp() {
    // An array and not a pointer to a literal, because mkdtemp writes the folder's real name over
    // the X's.
    char pattern[] = "/tmp/zirp-shell-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    programFolder = root + "/program";
    currentFolder = root + "/current";
    std::filesystem::create_directories(programFolder + "/data/audio");
    std::filesystem::create_directories(currentFolder);
    // Must be taken before the move on the next line, or TearDown could not find its way back.
    previousCurrent = std::filesystem::current_path().string();
    std::filesystem::current_path(currentFolder);

    Headless::Reset();
    Headless::ResetStartupDialog();
    Headless::SetProgramFolder(programFolder);
    KSystem::FindProgramFolder();
    ResetShellState();
    ResetHighScores();
    cursorHidden = false;
}

void ShellTest::TearDown() {
    // Hooks may hold references to a test's local variables, so they must not outlast it.
    Headless::SetPresentHook(nullptr);
    Headless::SetPumpHook(nullptr);
    std::filesystem::current_path(previousCurrent);
    // With an error code, remove_all reports trouble through it and does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void ShellTest::WriteMenuFiles() {
    WriteWav(Program("data/audio/click.wav"));
    WriteTestMenuSheet(Program("data/menu.tga"));
}

}  // namespace shelltest
