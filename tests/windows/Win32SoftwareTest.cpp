// The Windows platform's frame in memory on a real window (run under Wine and Xvfb):
// GDI puts on the window what the frame holds, and only the regions the presents name.
#include "kit/platform/Platform.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

namespace {

COLORREF WindowPixel(HWND window, int x, int y) {
    POINT point = {x, y};
    ClientToScreen(window, &point);
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return pixel;
}

TEST(Win32Software, WindowShowsTheFrameAndOnlyTheNamedRegions) {
    Platform::SetRenderer(Platform::Renderer::Software);
    Platform::SetWindowScale(1);
    bool ready = false;
    ASSERT_TRUE(Platform::OpenWindow(640, 480, true, "Zirp", nullptr, ready));
    ASSERT_TRUE(ready);
    HWND window = static_cast<HWND>(Platform::WindowHandle());
    ASSERT_NE(window, nullptr);
    const Platform::PixelFrame frame = Platform::SoftwareFrame();
    ASSERT_NE(frame.pixels, nullptr);
    ASSERT_EQ(frame.width, 640);
    EXPECT_TRUE(Platform::FrameKeptAcrossPresents());
    EXPECT_FALSE(Platform::SetSwapInterval(1));
    while (Platform::PumpOneEvent() == Platform::PumpResult::Handled) {
    }
    auto paint = [&](int x1, int y1, int x2, int y2, uint32_t colour) {
        for (int y = y1; y < y2; ++y) std::fill(frame.pixels + y * 640 + x1, frame.pixels + y * 640 + x2, colour);
    };
    paint(0, 0, 640, 480, 0x0000FF);  // blue
    Platform::Present(true, nullptr);
    paint(100, 50, 132, 82, 0xFF0000);  // red
    const Platform::FrameRegion red{100, 50, 132, 82};
    Platform::Present(true, &red);
    paint(500, 400, 510, 410, 0x00FF00);  // changed, but never named
    Platform::Present(false, nullptr);
    // The X server shows what GDI drew once Wine has passed it on.
    for (int i = 0; i < 20; ++i) {
        while (Platform::PumpOneEvent() == Platform::PumpResult::Handled) {
        }
        Sleep(10);
    }
    struct Expected {
        int x, y;
        COLORREF colour;
    } expected[] = {
        {100, 50, RGB(255, 0, 0)}, {131, 81, RGB(255, 0, 0)},  {132, 81, RGB(0, 0, 255)},
        {99, 50, RGB(0, 0, 255)},  {505, 405, RGB(0, 0, 255)}, {639, 479, RGB(0, 0, 255)},
    };
    for (const Expected& e : expected) EXPECT_EQ(WindowPixel(window, e.x, e.y), e.colour) << e.x << "," << e.y;
    Platform::CloseWindow();
    EXPECT_EQ(Platform::SoftwareFrame().pixels, nullptr);
}

}  // namespace
