// Pieces the platforms share: BMP decoding, the letterbox of the scaled frame, the
// pointer's place on the frame and the window's scale, the per-user folder, and the link launcher.
#include "kit/platform/Platform.h"
#include "kit/platform/shared/FrameMapping.h"
#include "kit/platform/sdl/SdlShared.h"
#include "kit/platform/shared/FrameScaler.h"
#include "testing/TempFolder.h"
#include "testing/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A 24-bit BMP of blue-green-red pixels given bottom row first; the row padding is
// 0xAA, which must not leak into the picture.
std::string MakeBmp24(int width, int height, const std::vector<uint8_t>& bgrBottomUp) {
    std::vector<uint8_t> bytes = testfiles::BmpBytes(
        width, height,
        [&](int x, int y) {
            const uint8_t* p = &bgrBottomUp[(size_t(height - 1 - y) * width + x) * 3];
            return testfiles::Rgba{p[2], p[1], p[0], 255};
        },
        0xAA);
    return std::string(bytes.begin(), bytes.end());
}

TEST(DecodeBmp, OddWidthRowsComeOutUnpaddedBottomRowFirst) {
    testfiles::TempFolder temp("bmp");
    const fs::path& folder = temp.Path();
    // 3 x 2: every pixel distinct, so a sheared row would show.
    std::vector<uint8_t> pixels;
    for (uint8_t i = 0; i < 18; ++i) pixels.push_back(uint8_t(10 + i * 13));
    std::ofstream(folder / "odd.bmp", std::ios::binary) << MakeBmp24(3, 2, pixels);

    std::vector<uint8_t> decoded;
    int width = 0, height = 0;
    const char* failure = "unset";
    ASSERT_TRUE(Platform::DecodeBmp((folder / "odd.bmp").c_str(), decoded, width, height, failure));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(decoded, pixels);
}

TEST(DecodeBmp, FailuresGiveThePlayersMessage) {
    testfiles::TempFolder temp("badbmp");
    const fs::path& folder = temp.Path();
    std::ofstream(folder / "empty.bmp", std::ios::binary);
    std::ofstream(folder / "junk.bmp", std::ios::binary) << "BM this is not a picture at all";
    std::string truncated = MakeBmp24(4, 4, std::vector<uint8_t>(48, 7)).substr(0, 60);
    std::ofstream(folder / "short.bmp", std::ios::binary) << truncated;
    struct Case {
        const char* file;
        std::string message;
    } cases[] = {
        {"missing.bmp", "file not found"},
        {"empty.bmp", "file is corrupt"},
        {"junk.bmp", "File is corrupted"},
        {"short.bmp", "File is corrupted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> decoded{1, 2, 3};
        int width = -1, height = -1;
        const char* failure = nullptr;
        EXPECT_FALSE(Platform::DecodeBmp((folder / c.file).c_str(), decoded, width, height, failure));
        ASSERT_NE(failure, nullptr);
        EXPECT_EQ(failure, c.message);
        EXPECT_TRUE(decoded.empty());
    }
}

TEST(FitFrame, KeepsTheAspectWithCentredBars) {
    struct Case {
        int windowWidth, windowHeight;
        SdlShared::Letterbox expected;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},   {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
        {800, 800, {0, 100, 800, 600}},                                      // bars above and below
        {1281, 960, {0, 0, 1280, 960}},                                      // an odd pixel left over goes to the bar
        {1024, 768, {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        SdlShared::Letterbox box = SdlShared::FitFrame(640, 480, c.windowWidth, c.windowHeight);
        EXPECT_EQ(box.x, c.expected.x) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(box.y, c.expected.y) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(box.width, c.expected.width) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(box.height, c.expected.height) << c.windowWidth << "x" << c.windowHeight;
    }
}

// The pointer through the letterbox: the bars and the outside map beyond the frame,
// rounding down on both sides of it.
TEST(FitFrame, WindowPointsMapBackToFramePixels) {
    struct Case {
        int windowWidth, windowHeight, x, y, frameX, frameY;
    } cases[] = {
        {640, 480, 0, 0, 0, 0},
        {640, 480, 639, 479, 639, 479},
        {1280, 960, 1, 1, 0, 0},
        {1280, 960, 1279, 959, 639, 479},  // twice the size
        {1920, 1080, 240, 0, 0, 0},
        {1920, 1080, 239, 1079, -1, 479},   // the left bar
        {1920, 1080, 1680, 540, 640, 240},  // the right bar
        {640, 480, -1, -3, -1, -3},
        {1280, 960, -1, -2, -1, -1},   // left of and above the window
        {1281, 960, 1280, 0, 640, 0},  // the odd pixel's bar
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        SdlShared::WindowToFrame(640, 480, c.windowWidth, c.windowHeight, x, y);
        EXPECT_EQ(x, c.frameX) << c.windowWidth << "x" << c.windowHeight << " at " << c.x << "," << c.y;
        EXPECT_EQ(y, c.frameY) << c.windowWidth << "x" << c.windowHeight << " at " << c.x << "," << c.y;
    }
    // A window with no room for the frame leaves the point as it was.
    int x = 5, y = 7;
    SdlShared::WindowToFrame(640, 480, 0, 0, x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);
}

// The page's canvas is placed and sized in fractions of a CSS pixel.
TEST(FitFrame, CanvasPointsInFractionsMapToFramePixels) {
    struct Case {
        double x, y, left, top, width, height;
        int frameX, frameY;
    } cases[] = {
        {10.5, 20.25, 10.5, 20.25, 960, 720, 0, 0},   // the canvas's corner
        {11.99, 21.74, 10.5, 20.25, 960, 720, 0, 0},  // still under the first frame pixel at 1.5x
        {12.0, 21.75, 10.5, 20.25, 960, 720, 1, 1},
        {10.4, 20.0, 10.5, 20.25, 960, 720, -1, -1},  // just outside, above and to the left
        {970.4, 740.2, 10.5, 20.25, 960, 720, 639, 479},
        {970.5, 740.25, 10.5, 20.25, 960, 720, 640, 480},  // just past the far edges
        {100, 100, 0, 0, 320, 240, 200, 200},              // shown at half size
    };
    for (const Case& c : cases) {
        int x = -99, y = -99;
        EXPECT_TRUE(FrameMapping::WindowPointToFrame(c.x, c.y, c.left, c.top, c.width, c.height, 640, 480, x, y));
        EXPECT_EQ(x, c.frameX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.frameY) << c.x << "," << c.y;
    }
    int x = 3, y = 4;
    EXPECT_FALSE(FrameMapping::WindowPointToFrame(1, 1, 0, 0, 0, 240, 640, 480, x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
}

TEST(WindowScale, LargestWholeMultipleWithinNinetyPercentOnceTheDesktopHoldsTwice) {
    struct Case {
        int desktopWidth, desktopHeight, scale;
    } cases[] = {
        {1920, 1080, 2},                   // 1080 x 0.9 = 972 holds 2 x 480, not 3
        {1280, 1024, 1},                   // twice 640 wide, but 90 % is only 1152
        {1279, 2000, 1},                   // less than twice the frame across
        {2000, 959, 1},                    // less than twice the frame down
        {2560, 1440, 2}, {3840, 2160, 4},  // 2160 x 0.9 = 1944 holds 4 x 480
        {3840, 2400, 4},                   // 3840 x 0.9 = 3456 holds only 5 x 640, 2400 x 0.9 = 2160 holds 4 x 480
        {6400, 4800, 9},                   // exactly 90 %
        {0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlShared::ChooseWindowScale(640, 480, c.desktopWidth, c.desktopHeight), c.scale)
            << c.desktopWidth << "x" << c.desktopHeight;
}

TEST(WindowScale, OnlyWholeMultiplesOfTheFrameAreDrawnSharp) {
    struct Case {
        SdlShared::Letterbox box;
        bool sharp;
    } cases[] = {
        {{0, 0, 640, 480}, true},      {{0, 0, 1280, 960}, true},
        {{240, 0, 1440, 1080}, false}, {{0, 0, 1280, 480}, false},  // stretched one way only
        {{0, 0, 1281, 961}, false},    {{0, 0, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlShared::IsWholeMultiple(c.box, 640, 480), c.sharp) << c.box.width << "x" << c.box.height;
}

// A window updated only where the frame changed shows what copying it whole shows,
// at every scale and with bars; and whole multiples repeat each pixel exactly.
TEST(FrameScaler, ChangedRegionsGiveTheWholeCopyAtAnyWindowSize) {
    constexpr int kFrameWidth = 64, kFrameHeight = 48;
    std::mt19937 random(7);
    struct Window {
        int width, height;
    } windows[] = {{64, 48}, {128, 96}, {192, 144}, {100, 100}, {300, 120}, {65, 49}};
    for (const Window& w : windows) {
        SCOPED_TRACE(testing::Message() << w.width << " x " << w.height);
        std::vector<uint32_t> frame(kFrameWidth * kFrameHeight);
        for (uint32_t& p : frame) p = random() & 0xFFFFFF;
        std::vector<uint32_t> window(size_t(w.width) * w.height, 0x123456), whole(window.size());
        FrameScaler::CopyToWindow(frame.data(), kFrameWidth, kFrameHeight, window.data(), w.width, w.width, w.height,
                                  {0, 0, w.width, w.height});
        for (int change = 0; change < 40; ++change) {
            std::uniform_int_distribution<int> x(-4, kFrameWidth + 4), y(-4, kFrameHeight + 4);
            int x1 = x(random), x2 = x(random), y1 = y(random), y2 = y(random);
            if (x1 > x2) std::swap(x1, x2);
            if (y1 > y2) std::swap(y1, y2);
            for (int fy = std::max(y1, 0); fy < std::min(y2, kFrameHeight); ++fy) {
                for (int fx = std::max(x1, 0); fx < std::min(x2, kFrameWidth); ++fx) {
                    frame[size_t(fy) * kFrameWidth + fx] = random() & 0xFFFFFF;
                }
            }
            const FrameScaler::WindowRect rect =
                FrameScaler::WindowRectOf(x1, y1, x2, y2, kFrameWidth, kFrameHeight, w.width, w.height);
            FrameScaler::CopyToWindow(frame.data(), kFrameWidth, kFrameHeight, window.data(), w.width, w.width,
                                      w.height, rect);
            FrameScaler::CopyToWindow(frame.data(), kFrameWidth, kFrameHeight, whole.data(), w.width, w.width, w.height,
                                      {0, 0, w.width, w.height});
            ASSERT_TRUE(window == whole) << "change " << change;
        }
    }
    // Twice the frame's size: every frame pixel is a square of four.
    std::vector<uint32_t> frame(kFrameWidth * kFrameHeight), window(kFrameWidth * 2 * kFrameHeight * 2);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint32_t(i);
    FrameScaler::CopyToWindow(frame.data(), kFrameWidth, kFrameHeight, window.data(), kFrameWidth * 2, kFrameWidth * 2,
                              kFrameHeight * 2, {0, 0, kFrameWidth * 2, kFrameHeight * 2});
    for (int y = 0; y < kFrameHeight * 2; ++y) {
        for (int x = 0; x < kFrameWidth * 2; ++x) {
            ASSERT_EQ(window[size_t(y) * kFrameWidth * 2 + x], frame[size_t(y / 2) * kFrameWidth + x / 2]);
        }
    }
    // A square window: the frame is 100 x 75 from row 12, bars above and below are black.
    std::vector<uint32_t> square(100 * 100, 0x777777);
    FrameScaler::CopyToWindow(frame.data(), kFrameWidth, kFrameHeight, square.data(), 100, 100, 100, {0, 0, 100, 100});
    EXPECT_EQ(square[11 * 100], 0u);
    EXPECT_EQ(square[87 * 100 + 99], 0u);
    EXPECT_EQ(square[12 * 100], frame[0]);
    EXPECT_EQ(square[50 * 100], frame[24 * kFrameWidth]);  // row 38 of 75 shows frame row 24
    EXPECT_EQ(square[86 * 100 + 99], frame[47 * kFrameWidth + 63]);
}

TEST(UserDataFolder, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        std::string folder;
    } cases[] = {
        {nullptr, "/home/ann", "/home/ann/.local/share/zirp"},
        {"", "/home/ann/", "/home/ann/.local/share/zirp"},
        {"/data/ann/", "/home/ann", "/data/ann/zirp"},
        {"relative/ignored", "/home/ann", "/home/ann/.local/share/zirp"},  // must be absolute
        {"/", "/home/ann", "/zirp"},
        {nullptr, nullptr, ""},
        {nullptr, "not/absolute", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlShared::UserDataFolderFrom(c.xdgDataHome, c.home, "zirp"), c.folder)
            << (c.xdgDataHome ? c.xdgDataHome : "null") << " " << (c.home ? c.home : "null");
}

// An xdg-open of the test's own, first on PATH while the launcher runs.
bool SpawnWithHandler(const fs::path& folder, const std::string& script, const std::string& target) {
    if (!script.empty()) {
        std::ofstream(folder / "xdg-open") << script;
        fs::permissions(folder / "xdg-open", fs::perms::owner_all);
    }
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Without a script of its own the handler is looked for in this folder only: none is found.
    setenv("PATH", (script.empty() ? folder.string() : folder.string() + ":" + oldPath).c_str(), 1);
    const bool opened = SdlShared::SpawnDefaultHandler(target.c_str());
    setenv("PATH", oldPath.c_str(), 1);
    return opened;
}

TEST(SpawnDefaultHandler, SaysWhenNothingCouldOpenTheTarget) {
    testfiles::TempFolder temp("nohandler");
    const fs::path& folder = temp.Path();
    EXPECT_FALSE(SpawnWithHandler(folder, "", "/some/page.html"));                     // no xdg-open at all
    EXPECT_FALSE(SpawnWithHandler(folder, "#!/bin/sh\nexit 3\n", "/some/page.html"));  // no method for it
    EXPECT_TRUE(SpawnWithHandler(folder, "#!/bin/sh\nexit 0\n", "/some/page.html"));
    EXPECT_TRUE(SpawnWithHandler(folder, "#!/bin/sh\nexec sleep 5\n", "/some/page.html"));  // a browser stays up
}

TEST(SpawnDefaultHandler, PassesTheTargetAsOneUntouchedArgument) {
    testfiles::TempFolder temp("link");
    const fs::path& folder = temp.Path();
    fs::path log = folder / "args.txt";
    {
        std::ofstream script(folder / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << log.string() << ".part\"\n"
               << "mv \"" << log.string() << ".part\" \"" << log.string() << "\"\n";
    }
    fs::permissions(folder / "xdg-open", fs::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (folder.string() + ":" + oldPath).c_str(), 1);

    const std::string target = "mailto:someone@example.org?subject=a b \"c\" 'd'; $(touch x)";
    EXPECT_TRUE(SdlShared::SpawnDefaultHandler(target.c_str()));
    setenv("PATH", oldPath.c_str(), 1);
    // The launcher may return while the child still runs: give it a moment to write its arguments.
    for (int i = 0; i < 500 && !fs::exists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(log);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + target + "\n");
}

}  // namespace
