// The Windows platform drawing on the CPU (run under Wine and Xvfb): the frame in
// memory reaches the window through GDI, at scale 1, at a whole scale and letterboxed
// full screen at a fractional one; a present puts only the changed rectangle on the
// window, yet the window ends up as a whole present would leave it; opengl32.dll is
// never loaded. One window per process: ctest runs each case in a process of its own.
#include "kit/platform/Platform.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/platform/shared/FrameScaler.h"

namespace {

constexpr uint32_t kBlack = 0;

// Every module of the process, lower-case.
std::vector<std::string> LoadedModules() {
    HMODULE modules[512];
    DWORD bytes = 0;
    std::vector<std::string> names;
    if (!EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &bytes)) return names;
    for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; ++i) {
        char name[MAX_PATH] = "";
        GetModuleBaseNameA(GetCurrentProcess(), modules[i], name, MAX_PATH);
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        names.push_back(lower);
    }
    return names;
}

void ExpectNoOpenGlLoaded() {
    const std::vector<std::string> modules = LoadedModules();
    // The listing works: the DLL the presents go through is in it.
    EXPECT_NE(std::find(modules.begin(), modules.end(), "gdi32.dll"), modules.end());
    EXPECT_EQ(std::find(modules.begin(), modules.end(), "opengl32.dll"), modules.end());
    EXPECT_EQ(GetModuleHandleA("opengl32.dll"), nullptr);
}

// The window's client area as 0x00RRGGBB pixels, top row first.
std::vector<uint32_t> CaptureClient(HWND window, int width, int height) {
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                                 static_cast<const uint32_t*>(bits) + static_cast<size_t>(width) * height);
    for (uint32_t& pixel : pixels) pixel &= 0x00FFFFFFu;
    SelectObject(memory, old);
    DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(window, source);
    return pixels;
}

// Lets the window's messages (its first paints) run before a capture.
void Settle() {
    for (int i = 0; i < 20; ++i) {
        while (Platform::PumpOneEvent() == Platform::PumpResult::Handled) {
        }
        Sleep(10);
    }
}

// A colour of its own for nearly every frame pixel, so a pixel shown from the wrong
// place is seen; variant tells two pictures apart.
uint32_t PatternPixel(int x, int y, uint32_t variant) {
    return ((uint32_t(x) * 0x9E37u + uint32_t(y) * 0x85EBu + variant * 0x3C6Fu) * 0x2545F491u >> 8) & 0x00FFFFFFu;
}

void Paint(const Platform::PixelFrame& frame, int x1, int y1, int x2, int y2, uint32_t variant) {
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) frame.pixels[y * frame.width + x] = PatternPixel(x, y, variant);
}

struct Shown {
    HWND window = nullptr;
    int width = 0, height = 0;  // the client area
    Platform::PixelFrame frame;
};

Shown Open(int frameWidth, int frameHeight, bool windowed) {
    Shown shown;
    bool ready = false;
    EXPECT_TRUE(Platform::OpenWindow(frameWidth, frameHeight, windowed, "Zirp", nullptr, ready));
    EXPECT_TRUE(ready);
    shown.window = static_cast<HWND>(Platform::WindowHandle());
    RECT client{};
    GetClientRect(shown.window, &client);
    shown.width = client.right;
    shown.height = client.bottom;
    shown.frame = Platform::SoftwareFrame();
    EXPECT_NE(shown.frame.pixels, nullptr);
    EXPECT_EQ(shown.frame.width, frameWidth);
    EXPECT_EQ(shown.frame.height, frameHeight);
    EXPECT_TRUE(Platform::FrameKeptAcrossPresents());
    return shown;
}

// The window as the shared scaler would show the frame: the reference at whole scales.
std::vector<uint32_t> ScaledOnCpu(const Shown& shown) {
    std::vector<uint32_t> expected(static_cast<size_t>(shown.width) * shown.height, 0xDEADu);
    FrameScaler::CopyToWindow(shown.frame.pixels, shown.frame.width, shown.frame.height, expected.data(), shown.width,
                              shown.width, shown.height, {0, 0, shown.width, shown.height});
    return expected;
}

// The present of a changed rectangle: the rest of the frame changes too (a stray
// pixel block the region does not name), so the window must show the region's new
// pixels and keep its old ones elsewhere; a whole present then shows the stray ones.
struct Presents {
    Platform::FrameRegion changed;
    std::vector<uint32_t> afterPartial, afterWhole;  // the window after either present
};
Presents PresentChangedRectangle(const Shown& shown) {
    const Platform::PixelFrame& frame = shown.frame;
    Paint(frame, 0, 0, frame.width, frame.height, 1);
    Platform::Present(true, nullptr);
    Settle();
    const std::vector<uint32_t> before = CaptureClient(shown.window, shown.width, shown.height);

    Presents presents;
    const Platform::FrameRegion changed{frame.width / 4 + 1, frame.height / 3 + 1, frame.width / 2 + 3,
                                        frame.height / 2 + 5};
    presents.changed = changed;
    std::vector<uint32_t>& afterPartial = presents.afterPartial;
    Paint(frame, changed.x1, changed.y1, changed.x2, changed.y2, 2);
    Paint(frame, frame.width - 12, frame.height - 10, frame.width - 2, frame.height - 2, 3);  // not in the region
    Platform::Present(true, &changed);
    afterPartial = CaptureClient(shown.window, shown.width, shown.height);

    // Only the region's window pixels (and the pixel around that a fractional scale
    // may round onto) changed.
    const FrameScaler::WindowRect inside = FrameScaler::WindowRectOf(
        changed.x1, changed.y1, changed.x2, changed.y2, frame.width, frame.height, shown.width, shown.height);
    int changedOutside = 0, changedInside = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const size_t at = static_cast<size_t>(y) * shown.width + x;
            const bool nearRegion = x >= inside.x1 - 1 && x < inside.x2 + 1 && y >= inside.y1 - 1 && y < inside.y2 + 1;
            if (afterPartial[at] == before[at]) continue;
            (nearRegion ? changedInside : changedOutside)++;
        }
    }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(changedInside, (inside.x2 - inside.x1) * (inside.y2 - inside.y1) / 2);

    // Nothing changed: the window is left as it is.
    Platform::Present(false, &changed);
    EXPECT_EQ(CaptureClient(shown.window, shown.width, shown.height), afterPartial);

    Platform::Present(true, nullptr);
    presents.afterWhole = CaptureClient(shown.window, shown.width, shown.height);
    return presents;
}

size_t DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
    return count + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

TEST(Win32Software, UnscaledWindowShowsTheFrameAndRepaintsFromMemory) {
    EXPECT_EQ(Platform::GetRenderer(), Platform::Renderer::Software);  // the default
    Platform::SetWindowScale(1);
    const Shown shown = Open(640, 480, true);
    ASSERT_NE(shown.frame.pixels, nullptr);
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 480);

    const Presents presents = PresentChangedRectangle(shown);
    // At scale 1 the window is the frame itself, stray block included.
    const std::vector<uint32_t> frame(shown.frame.pixels, shown.frame.pixels + 640 * 480);
    EXPECT_EQ(DifferingPixels(presents.afterWhole, frame), 0u);

    // Painted over from outside, the window is repainted from the frame in memory.
    HDC dc = GetDC(shown.window);
    const RECT client{0, 0, 640, 480};
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(shown.window, dc);
    InvalidateRect(shown.window, nullptr, FALSE);
    Settle();
    EXPECT_EQ(DifferingPixels(CaptureClient(shown.window, 640, 480), frame), 0u);

    ExpectNoOpenGlLoaded();
    Platform::CloseWindow();
    EXPECT_EQ(Platform::SoftwareFrame().pixels, nullptr);
}

TEST(Win32Software, DoubledWindowShowsEachPixelAsASquare) {
    Platform::SetWindowScale(2);
    const Shown shown = Open(320, 240, true);
    ASSERT_NE(shown.frame.pixels, nullptr);
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 480);

    const Presents presents = PresentChangedRectangle(shown);
    EXPECT_EQ(DifferingPixels(presents.afterWhole, ScaledOnCpu(shown)), 0u);
    ExpectNoOpenGlLoaded();
}

// A 2:1 frame on the 4:3 screen: a fractional scale with black bars above and below.
TEST(Win32Software, FullScreenLetterboxAtAFractionalScale) {
    const Shown shown = Open(400, 200, false);
    ASSERT_NE(shown.frame.pixels, nullptr);
    ASSERT_EQ(shown.width, GetSystemMetrics(SM_CXSCREEN));
    ASSERT_EQ(shown.height, GetSystemMetrics(SM_CYSCREEN));
    const FrameScaler::WindowRect box =
        FrameScaler::WindowRectOf(0, 0, 400, 200, 400, 200, shown.width, shown.height);
    ASSERT_GT(box.y1, 0) << "the screen leaves no bars for this frame";
    ASSERT_NE((box.x2 - box.x1) % 400, 0) << "the screen gives a whole scale";

    const Presents presents = PresentChangedRectangle(shown);
    // The partial present left every pixel of its region as the whole one then did.
    const Platform::FrameRegion& changed = presents.changed;
    const FrameScaler::WindowRect region = FrameScaler::WindowRectOf(changed.x1, changed.y1, changed.x2, changed.y2,
                                                                     400, 200, shown.width, shown.height);
    for (int y = region.y1; y < region.y2; ++y)
        for (int x = region.x1; x < region.x2; ++x)
            ASSERT_EQ(presents.afterPartial[y * shown.width + x], presents.afterWhole[y * shown.width + x])
                << x << "," << y;
    // Black bars; the box's corners show the frame's.
    const std::vector<uint32_t>& afterWhole = presents.afterWhole;
    auto at = [&](int x, int y) { return afterWhole[static_cast<size_t>(y) * shown.width + x]; };
    EXPECT_EQ(at(0, 0), kBlack);
    EXPECT_EQ(at(shown.width / 2, box.y1 - 1), kBlack);
    EXPECT_EQ(at(shown.width - 1, box.y2), kBlack);
    EXPECT_EQ(at(shown.width - 1, shown.height - 1), kBlack);
    EXPECT_EQ(at(box.x1, box.y1), shown.frame.pixels[0]);
    EXPECT_EQ(at(box.x2 - 1, box.y2 - 1), shown.frame.pixels[200 * 400 - 1]);
    // Each window pixel of the box shows one frame pixel, unblended, within a pixel
    // of where the pointer's mapping puts it (GDI rounds its own way).
    const int boxWidth = box.x2 - box.x1, boxHeight = box.y2 - box.y1;
    int misplaced = 0;
    for (int y = box.y1; y < box.y2; ++y) {
        for (int x = box.x1; x < box.x2; ++x) {
            const int frameX = (x - box.x1) * 400 / boxWidth, frameY = (y - box.y1) * 200 / boxHeight;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int fx = std::clamp(frameX + dx, 0, 399), fy = std::clamp(frameY + dy, 0, 199);
                    found = at(x, y) == shown.frame.pixels[fy * 400 + fx];
                }
            misplaced += !found;
        }
    }
    EXPECT_EQ(misplaced, 0);
    ExpectNoOpenGlLoaded();
}

}  // namespace

// ctest names each case with a filter: a filter that matches none is a failure,
// not a pass.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "no case matched the filter\n");
        return 1;
    }
    return result;
}
