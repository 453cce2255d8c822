// The Windows platform on a real window (run under Wine and Xvfb): open, draw, read
// back exact pixels, present, the pointer and the keys as the game polls them,
// paths beside the program, close.
#include "kit/FileAccess.h"
#include "kit/KSystem.h"
#include "kit/platform/Platform.h"
#include "kit/platform/win32/Win32Resources.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <GL/gl.h>

#include "tests/support/FramePattern.h"

#include <string>

namespace {

void SendKey(WORD virtualKey, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = WORD(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

// Polls until the condition holds or about two seconds have passed: input sent to
// the system reaches the key state after the server has handled it.
template <typename Condition>
bool Eventually(Condition condition) {
    for (int i = 0; i < 200; ++i) {
        if (condition()) return true;
        while (Platform::PumpOneEvent() == Platform::PumpResult::Handled) {
        }
        Sleep(10);
    }
    return condition();
}

constexpr int kUsageP = 19;

TEST(Win32Platform, WindowDrawsReadsBackPresentsAndCloses) {
    bool ready = false;
    ASSERT_TRUE(Platform::OpenWindow(640, 480, true, "Zirp", nullptr, ready));
    ASSERT_TRUE(ready);
    HWND window = static_cast<HWND>(Platform::WindowHandle());
    ASSERT_NE(window, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);
    char title[64] = "";
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Zirp");
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0);  // not resizable
    EXPECT_NE(style & WS_MINIMIZEBOX, 0);
    EXPECT_NE(GetClassLongPtrA(window, GCLP_HICON), 0);         // the icon from the resources
    EXPECT_NE(Platform::FrameReadBuffer(), unsigned(GL_BACK));  // the frame target is there

    framepattern::DrawAndExpectKeptAcrossPresent();

    // The window's own pixels after the present: the frame was put on it unscaled.
    HDC screen = GetDC(nullptr);
    POINT red = {110, 60}, blue = {20, 20};
    ClientToScreen(window, &red);
    ClientToScreen(window, &blue);
    EXPECT_EQ(GetPixel(screen, red.x, red.y), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(screen, blue.x, blue.y), RGB(0, 0, 255));
    ReleaseDC(nullptr, screen);

    // The pointer, through the client area, unclamped outside it.
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    SetCursorPos(origin.x + 200, origin.y + 100);
    EXPECT_TRUE(Eventually([] { return Platform::MouseX() == 200 && Platform::MouseY() == 100; }));
    SetCursorPos(0, 0);
    EXPECT_TRUE(Eventually([&] { return Platform::MouseX() == -origin.x && Platform::MouseY() == -origin.y; }));

    // A held key reads as held until released; a key held while the state is
    // cleared reads as up until pressed again.
    SetForegroundWindow(window);
    EXPECT_FALSE(Platform::IsKeyHeld(kUsageP));
    SendKey('P', true);
    EXPECT_TRUE(Eventually([] { return Platform::IsKeyHeld(kUsageP); }));
    Platform::ClearKeyboardState();
    EXPECT_FALSE(Platform::IsKeyHeld(kUsageP));
    SendKey('P', false);
    EXPECT_TRUE(Eventually([] { return !Platform::IsKeyHeld(kUsageP); }));
    SendKey('P', true);
    EXPECT_TRUE(Eventually([] { return Platform::IsKeyHeld(kUsageP); }));
    SendKey('P', false);
    EXPECT_FALSE(Platform::IsKeyHeld(0));
    EXPECT_FALSE(Platform::IsKeyHeld(500));

    // A minimised window is not in front for the game, though the system may still
    // call it the foreground window (Wine does); restored, it is again.
    SetForegroundWindow(window);
    EXPECT_TRUE(Eventually([] { return Platform::HasFocus(); }));
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(Eventually([] { return !Platform::HasFocus(); }));
    ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    EXPECT_TRUE(Eventually([] { return Platform::HasFocus(); }));

    // The close box asks to quit; the window stays until the game lets it go.
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Eventually([] { return Platform::PumpOneEvent() == Platform::PumpResult::Quit; }));
    EXPECT_TRUE(Platform::IsWindowOpen());
    Platform::CloseWindow();
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST(Win32Platform, PathsBesideTheProgramUseBackslashes) {
    char module[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string folder = module;
    folder.resize(folder.rfind('\\'));
    EXPECT_EQ(Platform::ExecutableFolder(), folder);
    EXPECT_EQ(std::string(KSystem::MakePath("data\\menu.tga")), folder + "\\data\\menu.tga");
    EXPECT_EQ(std::string(KSystem::MakePath("/data/s60")), folder + "\\data\\s60");
}

// The frame pacing's wait, whichever timer the system offers: never short of the
// counter it was given, a counter already passed included.
TEST(Win32Platform, SleepUntilCounterNeverEndsEarly) {
    const uint64_t frequency = Platform::PerformanceFrequency();
    ASSERT_NE(frequency, 0u);
    const int64_t waitsUs[] = {-1000, 0, 1, 15, 300, 999, 1000, 5000, 14000};
    for (int repeat = 0; repeat < 3; ++repeat) {
        for (int64_t waitUs : waitsUs) {
            const int64_t ticks = waitUs * int64_t(frequency) / 1000000;
            const uint64_t target = uint64_t(int64_t(Platform::PerformanceCounter()) + ticks);
            Platform::SleepUntilCounter(target);
            EXPECT_GE(Platform::PerformanceCounter(), target) << waitUs << " us";
        }
    }
}

// Windows' rename refuses to replace a file: a second save must still replace the
// first, byte for byte (no text-mode line ends), and leave no temporary file.
TEST(Win32Platform, SavesReplaceTheOldFileByteForByte) {
    const std::string path = Platform::ExecutableFolder() + "\\replaced.bin";
    const uint8_t first[] = {'o', 'l', 'd', '\n'};
    const uint8_t second[] = {'\n', 0, 'n', 'e', 'w', '\r', '\n', 26};
    ASSERT_TRUE(SaveWholeFile(path, first, sizeof first, ".tmp"));
    ASSERT_TRUE(SaveWholeFile(path, second, sizeof second, ".tmp"));
    std::vector<uint8_t> read;
    ASSERT_EQ(ReadGameFile(path, 64, false, read), FileReadStatus::Ok);
    EXPECT_EQ(read, std::vector<uint8_t>(second, second + sizeof second));
    EXPECT_EQ(GetFileAttributesA((path + ".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(FailedSaves().empty());
    std::remove(path.c_str());
}

}  // namespace
