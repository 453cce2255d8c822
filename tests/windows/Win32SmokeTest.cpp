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

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A second process of this program saves in a loop when started with this argument
// and a folder: run as the program starts, it never reaches the tests.
constexpr const char* kSaveLoopArgument = "--save-loop";
constexpr int kSaveLoopRounds = 150;
constexpr uint8_t kSaveLoopBytes = 16;

[[gnu::constructor]] void SaveInALoopWhenAsked() {
    const char* line = GetCommandLineA();
    const char* at = std::strstr(line, kSaveLoopArgument);
    if (!at) return;
    // "--save-loop FOLDER ID": the folder has no spaces in the tests' prefix.
    char folder[MAX_PATH] = "";
    int id = 0;
    if (std::sscanf(at + std::strlen(kSaveLoopArgument), " %259s %d", folder, &id) != 2) ExitProcess(2);
    const std::string path = std::string(folder) + "\\shared.bin";
    for (int round = 0; round < kSaveLoopRounds; ++round) {
        std::vector<uint8_t> bytes(kSaveLoopBytes, uint8_t(id * 100 + round % 100));
        SaveWholeFile(path, bytes.data(), bytes.size());
    }
    const std::string report = TakeFailedSavesReport();
    ExitProcess(report.empty() ? 0 : 1);
}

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
    Platform::SetRenderer(Platform::Renderer::Gl);
    bool ready = false;
    Platform::SetRenderer(Platform::Renderer::Gl);
    ASSERT_TRUE(Platform::OpenWindow(640, 480, true, "Zirp", nullptr, ready));
    ASSERT_TRUE(ready);
    EXPECT_NE(GetModuleHandleA("opengl32.dll"), nullptr);  // loaded for this window alone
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
    ASSERT_TRUE(SaveWholeFile(path, first, sizeof first));
    ASSERT_TRUE(SaveWholeFile(path, second, sizeof second));
    std::vector<uint8_t> read;
    ASSERT_EQ(ReadGameFile(path, 64, false, read), FileReadStatus::Ok);
    EXPECT_EQ(read, std::vector<uint8_t>(second, second + sizeof second));
    const std::string temporary = path + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
    EXPECT_EQ(GetFileAttributesA(temporary.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(FailedSaves().empty());
    std::remove(path.c_str());
}

// The folder test that decides between beside the program and %APPDATA%: Windows'
// own answer for folders says nothing of who may write there, so a file is made.
TEST(Win32Platform, AFolderTakesNewFilesOnlyWhereOneCanBeMade) {
    const std::string folder = Platform::ExecutableFolder();
    EXPECT_TRUE(Platform::FolderTakesNewFiles(folder));
    EXPECT_FALSE(Platform::FolderTakesNewFiles(folder + "\\no-such-folder"));
    EXPECT_FALSE(Platform::FolderTakesNewFiles(Platform::ExecutableFolder() + "\\zirp_win32_smoke.exe"));
    // The file it made to find out is gone.
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\zirp-write-test-*").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

// Two processes saving one file at once, as two games quitting together: neither
// is told of a failed save, and a reader, opening the file while it is replaced,
// only ever finds it whole.
TEST(Win32Platform, TwoProcessesSavingOneFileNeverFail) {
    const std::string folder = Platform::ExecutableFolder() + "\\two-savers";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string path = folder + "\\shared.bin";
    const std::vector<uint8_t> first(kSaveLoopBytes, 1);
    ASSERT_TRUE(SaveWholeFile(path, first.data(), first.size()));
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    PROCESS_INFORMATION savers[2] = {};
    for (int id = 0; id < 2; ++id) {
        std::string line =
            "\"" + std::string(program) + "\" " + kSaveLoopArgument + " " + folder + " " + std::to_string(id);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        ASSERT_TRUE(
            CreateProcessA(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &savers[id]));
    }
    HANDLE processes[2] = {savers[0].hProcess, savers[1].hProcess};
    std::vector<std::string> partFiles;
    while (WaitForMultipleObjects(2, processes, TRUE, 0) == WAIT_TIMEOUT) {
        std::vector<uint8_t> read;
        const FileReadStatus status = ReadGameFile(path, 64, false, read);
        if (status != FileReadStatus::Ok || read.size() != kSaveLoopBytes)
            partFiles.push_back(std::string(DescribeFileRead(status)) + ", " + std::to_string(read.size()) + " bytes");
    }
    for (const PROCESS_INFORMATION& saver : savers) {
        DWORD code = 99;
        GetExitCodeProcess(saver.hProcess, &code);
        EXPECT_EQ(code, 0u);
    }
    EXPECT_EQ(partFiles, std::vector<std::string>{});
    // The savers left no temporary file; one left by a dead process goes at the next save.
    const std::string leftover = path + "." + std::to_string(savers[0].dwProcessId) + ".tmp";
    for (const PROCESS_INFORMATION& saver : savers) {
        CloseHandle(saver.hProcess);
        CloseHandle(saver.hThread);
    }
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + ".*.tmp").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << found.cFileName;
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    HANDLE stale = CreateFileA(leftover.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(stale, INVALID_HANDLE_VALUE);
    CloseHandle(stale);
    ASSERT_TRUE(SaveWholeFile(path, first.data(), first.size()));
    EXPECT_EQ(GetFileAttributesA(leftover.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
}

}  // namespace
