// A short run of the kit on the real window: a TGA made at start, opaque, blended,
// turned and faded copies of it, additive fills and bitmap text, for N frames.
//   zirp_kit_demo [--frames N] [--screenshot PATH] [--fullscreen]
#include "kit/KBitmapFont.h"
#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "kit/KSystem.h"
#include "kit/platform/Platform.h"
#include "play/GlyphTables.h"
#include "testing/TempFolder.h"
#include "testing/TestFiles.h"

#include <GL/gl.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// WriteTile's centre of 31.5 and the 64s in main's blits are written out for this side, so they
// must change with it.
constexpr int kTileSide = 64;
constexpr int kFontCellPixels = 3;  // one dot of the little font, in pixels

// A 32-bit TGA from blue-green-red-alpha pixels given top row first.
void WriteTga32(const fs::path& path, int width, int height, const std::vector<uint8_t>& bgraTopDown) {
    testfiles::WriteTga(path.string(), width, height, 32, [&](int x, int y) {
        // Four bytes per pixel, rows from the top: in a picture 64 wide, pixel (2, 1) starts at
        // byte (64 + 2) * 4 = 264. The bytes are stored blue first, so red is taken from p[2] and
        // blue from p[0].
        const uint8_t* p = &bgraTopDown[(size_t(y) * width + x) * 4];
        return testfiles::Rgba{p[2], p[1], p[0], p[3]};
    });
}

// The tile: a colour gradient with a soft-edged disc of alpha, so blending shows.
void WriteTile(const fs::path& path) {
    std::vector<uint8_t> pixels(size_t(kTileSide) * kTileSide * 4);
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x) {
            uint8_t* p = &pixels[(size_t(y) * kTileSide + x) * 4];
            float dx = x - 31.5f, dy = y - 31.5f;
            // How far the pixel lies inside a circle of radius 31: about 30.3 next to the centre,
            // negative in the corners.
            float edge = 31.0f - std::sqrt(dx * dx + dy * dy);
            // The factors keep each colour within a byte for x and y up to 63: blue falls from 255
            // to 66, green rises to 252, red to 254.
            p[0] = uint8_t(255 - x * 3);  // blue
            p[1] = uint8_t(y * 4);        // green
            p[2] = uint8_t(128 + x * 2);  // red
            // Alpha climbs from 0 to 255 over the outer four pixels: 1 pixel inside gives 64, 2
            // give 128, 4 reach the cap. The clamp is also needed because converting a negative
            // float to an unsigned byte is undefined.
            p[3] = uint8_t(std::clamp(edge * 64.0f, 0.0f, 255.0f));
            // Flips green in every other 8 by 8 square, away from the soft edge: pixel (24, 24) is
            // in square 3 + 3 = 6, even, so its green goes from 96 to 159.
            if ((x / 8 + y / 8) % 2 == 0 && edge > 8) p[1] = uint8_t(255 - p[1]);  // a check pattern
        }
    WriteTga32(path, kTileSide, kTileSide, pixels);
}

// A small dot font for the demo's caption; its glyph table is built beside the picture.
struct DotGlyph {
    char character;
    // Top row first, with # for a lit dot. All five strings of a glyph must be equally long,
    // because WriteDotFont measures only the first and reads the others to the same length.
    const char* rows[5];
};
// Every character that main draws with this font needs an entry here.
constexpr DotGlyph kDotGlyphs[] = {
    {'a', {"...", "##.", ".##", "#.#", "###"}},
    {'d', {"..#", "..#", "###", "#.#", "###"}},
    {'e', {"###", "#..", "###", "#..", "###"}},
    {'f', {"###", "#..", "##.", "#..", "#.."}},
    {'i', {"#", ".", "#", "#", "#"}},
    {'k', {"#.#", "##.", "#..", "##.", "#.#"}},
    {'m', {".....", "##.#.", "#.#.#", "#.#.#", "#.#.#"}},
    {'o', {"...", "###", "#.#", "#.#", "###"}},
    {'p', {"###", "#.#", "###", "#..", "#.."}},
    {'r', {"...", "###", "#..", "#..", "#.."}},
    {'s', {"###", "#..", "###", "..#", "###"}},
    {'t', {"#..", "###", "#..", "#..", "###"}},
    {'z', {"###", "..#", ".#.", "#..", "###"}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#", "##", ".#", ".#", ".#"}},
    {'2', {"###", "..#", "###", "#..", "###"}},
    {'3', {"###", "..#", "###", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", "..#", "..#", "..#"}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "###"}},
    {':', {".", "#", ".", "#", "."}},
    {' ', {"..", "..", "..", "..", ".."}},
};

std::vector<GlyphRecord> WriteDotFont(const fs::path& path) {
    const int cellHeight = 5 * kFontCellPixels;
    // The glyphs stand in one row, 5 dots of 3 pixels filling 15 of the 16 lines. The last lit
    // dots, the colon's, take columns 251 to 253, and nothing checks the pen against the width, so
    // further glyphs with dots need a wider picture.
    const int width = 256, height = 16;
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0);
    std::vector<GlyphRecord> table;
    int pen = 1;
    for (const DotGlyph& glyph : kDotGlyphs) {
        int columns = int(std::strlen(glyph.rows[0]));
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < columns; ++column) {
                if (glyph.rows[row][column] != '#') continue;
                for (int py = 0; py < kFontCellPixels; ++py)
                    for (int px = 0; px < kFontCellPixels; ++px) {
                        // Each dot becomes a 3 by 3 block: with the pen at 1, the dot in row 2,
                        // column 1 covers x 4 to 6 and y 6 to 8.
                        uint8_t* p = &pixels[(size_t(row * kFontCellPixels + py) * width +
                                              size_t(pen + column * kFontCellPixels + px)) *
                                             4];
                        p[0] = 80, p[1] = 230, p[2] = 255, p[3] = 255;  // warm yellow
                    }
            }
        int glyphWidth = columns * kFontCellPixels;
        // The first glyph, three dots wide, is recorded as 1, 0, 10, 15 and 12: its rectangle in
        // the picture, then its width plus one dot.
        table.push_back({uint8_t(glyph.character), int16_t(pen), 0, int16_t(pen + glyphWidth), int16_t(cellHeight),
                         int16_t(glyphWidth + kFontCellPixels)});
        // Two clear columns part the glyphs, so texture filtering does not pull in a neighbour's
        // dots.
        pen += glyphWidth + 2;
    }
    // The font is handed only a pointer to the table, with no count, so an all-zero record closes
    // it.
    table.push_back({0, 0, 0, 0, 0, 0});
    WriteTga32(path, width, height, pixels);
    return table;
}

bool SaveScreenshot(const char* path) {
    std::vector<uint8_t> bottomUp(size_t(kScreenWidth) * kScreenHeight * 3);
    glReadBuffer(Platform::FrameReadBuffer());
    // Rows are to be packed without padding, as the buffer size and the PNG writer's stride
    // expect. At 640 pixels a row is 1920 bytes, a multiple of 4 already; other widths would
    // depend on this line.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kScreenWidth, kScreenHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // OpenGL returns the bottom row first while a PNG starts at the top.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path, kScreenWidth, kScreenHeight, 3, bottomUp.data(), kScreenWidth * 3) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 120;
    const char* screenshot = nullptr;
    bool windowed = true;
    for (int i = 1; i < argc; ++i) {
        // An option that takes a value matches only when another argument follows; a trailing one
        // falls through to the usage message. A count of 0, or text that is not a number, is
        // raised to 1.
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
            screenshot = argv[++i];
        else if (!std::strcmp(argv[i], "--fullscreen"))
            windowed = false;
        else {
            std::fprintf(stderr, "usage: %s [--frames N] [--screenshot PATH] [--fullscreen]\n", argv[0]);
            return 2;
        }
    }

    const testfiles::TempFolder temp("kit-demo");
    const fs::path& folder = temp.Path();
    WriteTile(folder / "tile.tga");
    // The table lives until main returns, longer than the font built on its data.
    std::vector<GlyphRecord> dotTable = WriteDotFont(folder / "dots.tga");

    KScreen* screen = new KScreen();
    if (!screen->CreateGameWindow(kScreenWidth, kScreenHeight, 16, windowed, "Zirp kit demo")) {
        std::fprintf(stderr, "no window or no GL context\n");
        delete screen;
        return 1;
    }
    KGraphic::SetTextureFiltering(true);
    KGraphic* tile = new KGraphic();
    // A failed load only skips the tile's drawings; the fills and text still run.
    bool tileLoaded = tile->LoadPicture((folder / "tile.tga").c_str(), true, false, true);
    KBitmapFont* dots = new KBitmapFont((folder / "dots.tga").c_str(), dotTable.data());
    // The game's own menu alphabet, when the art has been generated beside the program.
    KBitmapFont* menuFont = nullptr;
    std::string menuFontPath = KSystem::MakePath("data\\highscalp.tga");
    // Stays null without the generated art, so the drawing below tests it first.
    if (fs::exists(menuFontPath)) menuFont = new KBitmapFont(menuFontPath.c_str(), kMenuAlphabetGlyphs);

    // Counted from 1 so that the last frame equals the total, which is what triggers the
    // screenshot; closing the window earlier means none is written.
    for (int frame = 1; frame <= frames && !KScreen::IsQuitRequested(); ++frame) {
        KGraphic::SetView(0, 0, 0, 1, true);
        // Eight bands of 60 cover all 480 lines, so nothing of the previous frame shows through.
        for (int band = 0; band < 8; ++band)  // opaque background bands
            KGraphic::FillRect(0, band * 60.0f, 640, band * 60.0f + 60, 0.05f + band * 0.03f, 0.08f,
                               0.25f - band * 0.02f, 1);
        if (tileLoaded) {
            tile->Blit(0, 0, 64, 64, 24, 24);  // opaque: the disc's corners show the gradient
            for (int i = 0; i < 5; ++i) tile->BlitAlpha(0, 0, 64, 64, 120 + i * 40, 24 + (i % 2) * 20);
            tile->BlitAlpha(0, 0, 64, 64, 360, 24, true, false);
            tile->BlitAlpha(0, 0, 64, 64, 440, 24, true, true);
            // Each copy turns 3 degrees a frame, one full turn in the default 120 frames, and runs
            // 30 degrees ahead of the copy to its left. The last two factors go from 0.75 and 1.0
            // to 1.8 and 0.4.
            for (int i = 0; i < 4; ++i)
                tile->BlitTransformed(0, 0, 64, 64, 80 + i * 140, 200, float(frame * 3 + i * 30), 0.75f + i * 0.35f,
                                      1.0f - i * 0.2f);
        }
        KGraphic::FillRect(40, 330, 300, 370, 0.5f, 0.1f, 0.1f, 0.5f);  // additive
        // Overlaps the fill before it from x 200 to 300 and y 330 to 370, where the two colours
        // add up.
        KGraphic::FillRect(200, 320, 420, 380, 0.1f, 0.4f, 0.1f, 0.5f);
        dots->DrawText("zirp kit demo", 40, 400);
        char counter[32];
        std::snprintf(counter, sizeof counter, "frame %d", frame);
        dots->DrawTextRight(counter, 600, 400);
        if (menuFont) menuFont->DrawText("the quick brown fox 0123456789", 40, 440);
        // Must stay after all the drawing and before the flip, so that the picture read back is
        // the finished frame.
        if (frame == frames && screenshot) {
            if (!SaveScreenshot(screenshot)) std::fprintf(stderr, "could not write %s\n", screenshot);
        }
        KScreen::Flip(true);
    }

    // Fonts and picture are deleted before the screen they were created under.
    delete menuFont;
    delete dots;
    delete tile;
    delete screen;
    return 0;
}
