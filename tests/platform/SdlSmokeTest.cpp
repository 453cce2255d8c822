// The real platform on a real X window (run under Xvfb): open, wait for focus,
// draw, read back, present, the pointer outside the window, the mixer's channels.
#include "kit/platform/Platform.h"
#include "kit/platform/sdl/SdlAudio.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include "tests/support/FramePattern.h"
#include "tests/support/XWindowSearch.h"  // after gtest: Xlib defines None

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

using framepattern::DrawQuad;
using framepattern::Pixel;

// A pixel of the window as the X server shows it.
Pixel WindowPixel(SDL_Window* window, int x, int y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return {};
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value), 255};
}

// A pixel of a window, read over a connection of the caller's own.
Pixel XWindowPixel(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return {};
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value), 255};
}

TEST(SdlPlatform, WindowDrawsReadsBackAndPresents) {
    Platform::SetRenderer(Platform::Renderer::Gl);
    bool ready = false;
    ASSERT_TRUE(Platform::OpenWindow(640, 480, true, "Zirp", nullptr, ready));
    ASSERT_TRUE(ready);
    auto* window = static_cast<SDL_Window*>(Platform::WindowHandle());
    ASSERT_NE(window, nullptr);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Zirp");
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_EQ(Platform::FrameReadBuffer(), unsigned(GL_COLOR_ATTACHMENT0));  // the frame target is there

    // With no window manager the window takes the focus at its first pump, so the
    // wait while inactive must return rather than block.
    Platform::PumpOneEvent();
    EXPECT_FALSE(Platform::WaitUntilActive());
    EXPECT_TRUE(Platform::HasFocus());

    framepattern::DrawAndExpectKeptAcrossPresent();

    // Presents that name the changed part of the frame still leave the window showing
    // the whole frame: what earlier presents showed stays, what changed appears.
    glClearColor(1, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    Platform::Present(true, nullptr);
    glColor3f(0, 1, 0);
    DrawQuad(100, 100, 140, 140);
    const Platform::FrameRegion green{100, 100, 140, 140};
    Platform::Present(true, &green);
    glColor3f(0, 0, 1);
    DrawQuad(300, 300, 340, 340);
    const Platform::FrameRegion blue{300, 300, 340, 340};
    Platform::Present(true, &blue);
    Platform::Present(false, nullptr);  // nothing changed
    struct Expected {
        int x, y;
        Pixel pixel;
    };
    const Expected shown[] = {
        {120, 120, {0, 255, 0, 255}}, {139, 139, {0, 255, 0, 255}}, {320, 320, {0, 0, 255, 255}},
        {140, 120, {255, 0, 0, 255}}, {10, 10, {255, 0, 0, 255}},   {600, 450, {255, 0, 0, 255}},
    };
    for (const Expected& e : shown) {
        Pixel got = WindowPixel(window, e.x, e.y);
        EXPECT_EQ(got.r, e.pixel.r) << "window " << e.x << "," << e.y;
        EXPECT_EQ(got.g, e.pixel.g) << "window " << e.x << "," << e.y;
        EXPECT_EQ(got.b, e.pixel.b) << "window " << e.x << "," << e.y;
    }

    // The pointer left of and above the window reads outside the frame.
    SDL_WarpMouseGlobal(0, 0);
    int x = 0, y = 0;
    for (int i = 0; i < 50 && (x >= 0 || y >= 0); ++i) {
        SDL_Delay(10);
        x = Platform::MouseX();
        y = Platform::MouseY();
    }
    int windowX = 0, windowY = 0;
    SDL_GetWindowPosition(window, &windowX, &windowY);
    EXPECT_EQ(x, -windowX);
    EXPECT_EQ(y, -windowY);

    Platform::CloseWindow();
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

// GL libraries or Mesa drivers this process has mapped.
std::string MappedGlLibraries() {
    std::ifstream maps("/proc/self/maps");
    std::string line, found;
    for (const char* name : {"libGL", "libOpenGL", "libEGL", "_dri.so", "libgallium", "libLLVM", "swrast"}) {
        maps.clear();
        maps.seekg(0);
        while (std::getline(maps, line)) {
            if (line.find(name) != std::string::npos) {
                found += line.substr(line.rfind(' ') + 1) + "\n";
                break;
            }
        }
    }
    return found;
}

// The frame in memory goes to the window's own surface, a changed region at a time,
// and the process never loads GL.
TEST(SdlPlatform, SoftwareWindowShowsNamedRegionsWithoutGl) {
    Platform::SetRenderer(Platform::Renderer::Software);
    Platform::SetWindowScale(1);
    bool ready = false;
    ASSERT_TRUE(Platform::OpenWindow(640, 480, true, "Zirp", nullptr, ready));
    ASSERT_TRUE(ready);
    auto* window = static_cast<SDL_Window*>(Platform::WindowHandle());
    ASSERT_NE(window, nullptr);
    const Platform::PixelFrame frame = Platform::SoftwareFrame();
    ASSERT_NE(frame.pixels, nullptr);
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    EXPECT_TRUE(Platform::FrameKeptAcrossPresents());
    Platform::PumpOneEvent();
    auto paint = [&](int x1, int y1, int x2, int y2, uint32_t colour) {
        for (int y = y1; y < y2; ++y) std::fill(frame.pixels + y * 640 + x1, frame.pixels + y * 640 + x2, colour);
    };
    paint(0, 0, 640, 480, 0xFF0000);
    Platform::Present(true, nullptr);
    paint(100, 100, 140, 140, 0x00FF00);
    const Platform::FrameRegion green{100, 100, 140, 140};
    Platform::Present(true, &green);
    // Changed but not named: a present of another region leaves the window as it was there.
    paint(500, 50, 510, 60, 0xFFFFFF);
    paint(300, 300, 340, 340, 0x0000FF);
    const Platform::FrameRegion blue{300, 300, 340, 340};
    Platform::Present(true, &blue);
    Platform::Present(false, nullptr);
    SDL_Delay(50);
    struct Expected {
        int x, y;
        Pixel pixel;
    };
    const Expected shown[] = {
        {120, 120, {0, 255, 0, 255}}, {139, 139, {0, 255, 0, 255}}, {320, 320, {0, 0, 255, 255}},
        {140, 120, {255, 0, 0, 255}}, {10, 10, {255, 0, 0, 255}},   {505, 55, {255, 0, 0, 255}},
        {639, 479, {255, 0, 0, 255}},
    };
    for (const Expected& e : shown) {
        Pixel got = WindowPixel(window, e.x, e.y);
        EXPECT_EQ(got.r, e.pixel.r) << "window " << e.x << "," << e.y;
        EXPECT_EQ(got.g, e.pixel.g) << "window " << e.x << "," << e.y;
        EXPECT_EQ(got.b, e.pixel.b) << "window " << e.x << "," << e.y;
    }
    EXPECT_FALSE(Platform::SetSwapInterval(1));  // no GL context to ask
    EXPECT_EQ(MappedGlLibraries(), "");
    Platform::CloseWindow();
    EXPECT_EQ(Platform::SoftwareFrame().pixels, nullptr);
}

TEST(SdlPlatform, MixerChannelPerSampleAndVolumeMinusOneIgnored) {
    testfiles::TempFolder temp("mixer");
    const fs::path& folder = temp.Path();
    ASSERT_TRUE(testfiles::WriteWav((folder / "a.wav").string(), 4410));  // a tenth of a second
    ASSERT_TRUE(Platform::AudioOpen(44100));
    int a = Platform::SampleLoad((folder / "a.wav").c_str(), false);
    int b = Platform::SampleLoad((folder / "a.wav").c_str(), true);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(Platform::SampleLoad((folder / "missing.wav").c_str(), false), 0);

    int channelA = Platform::SamplePlay(a);
    int channelB = Platform::SamplePlay(b);
    ASSERT_GE(channelA, 0);
    ASSERT_GE(channelB, 0);
    EXPECT_NE(channelA, channelB);
    EXPECT_EQ(Platform::SamplePlay(a), channelA);  // a replay keeps to its channel
    EXPECT_TRUE(Platform::ChannelIsPlaying(channelB));
    EXPECT_FALSE(Platform::ChannelIsPlaying(-1));

    Platform::ChannelSetVolume(channelA, 50);
    Platform::ChannelSetVolume(channelB, 220);
    Platform::ChannelSetVolume(-1, 0);  // must not silence every channel
    EXPECT_EQ(Mix_Volume(channelA, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_Volume(channelB, -1), MIX_MAX_VOLUME);

    Platform::SampleFree(a);
    Platform::SampleFree(b);
    Platform::AudioClose();
    EXPECT_FALSE(Platform::ChannelIsPlaying(channelB));
}

// A device opened ahead in the background is the one the first open takes, at the
// rate that open asks for; each open closes back to no audio at all.
TEST(SdlPlatform, AudioPreparedAheadIsTakenByTheNextOpen) {
    testfiles::TempFolder temp("mixer-ahead");
    const fs::path& folder = temp.Path();
    ASSERT_TRUE(testfiles::WriteWav((folder / "a.wav").string(), 4410));
    for (const int preparedRate : {44100, 22050}) {
        Platform::AudioPrepare(preparedRate);
        ASSERT_TRUE(Platform::AudioOpen(44100)) << preparedRate;
        int rate = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
        EXPECT_EQ(rate, 44100) << preparedRate;
        Platform::AudioPrepare(preparedRate);  // while open: nothing to do
        const int a = Platform::SampleLoad((folder / "a.wav").c_str(), false);
        ASSERT_NE(a, 0);
        EXPECT_GE(Platform::SamplePlay(a), 0);
        Platform::AudioClose();
        EXPECT_EQ(Mix_QuerySpec(&rate, &format, &channels), 0) << preparedRate;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << preparedRate;
    }
}

// The start-up dialog draws its face and each control's state cell through the
// window's own surface, with no GL context, and answers keys: Space pressed and
// released on the focused button calls it (the button shows pressed meanwhile),
// Return accepts. The keys are queued from another thread, as input comes while the
// dialog sleeps on the X connection.
TEST(SdlPlatform, StartupDialogDrawsWithoutGlAndAnswersKeys) {
    testfiles::TempFolder temp("dialog");
    const fs::path& folder = temp.Path();
    const auto face = [](int x, int y) { return testfiles::Rgba{uint8_t(40 + x), uint8_t(20 + y), 200, 255}; };
    // Cells of 20 x 10 pixels, one state under the other.
    const auto partState = [](int state) { return testfiles::Rgba{250, uint8_t(60 * state), 10, 255}; };
    ASSERT_TRUE(testfiles::WriteBmp((folder / "face.bmp").string(), 120, 60, face));
    ASSERT_TRUE(
        testfiles::WriteBmp((folder / "parts.bmp").string(), 40, 40, [&](int, int y) { return partState(y / 10); }));

    Platform::StartupDialogRequest request;
    request.caption = "Dialog test";
    request.width = 120;
    request.height = 60;
    request.facePath = (folder / "face.bmp").string();
    request.partsPath = (folder / "parts.bmp").string();
    request.partStateStepY = 10;
    Platform::DialogControl call;  // focused at opening
    call.x1 = 10, call.y1 = 10, call.x2 = 30, call.y2 = 20;
    Platform::DialogControl ok = call;
    ok.press = Platform::DialogControl::Press::Accept;
    ok.x1 = 50, ok.x2 = 70, ok.partX = 20;
    Pixel pressedButton{}, otherButton{}, plainFace{};
    bool glContextMade = true;
    int calls = 0;
    call.onPress = [&] {
        ++calls;
        SDL_Window* window = nullptr;
        for (Uint32 id = 1; id < 64 && !window; ++id) {
            SDL_Window* candidate = SDL_GetWindowFromID(id);
            if (candidate && request.caption == SDL_GetWindowTitle(candidate)) window = candidate;
        }
        ASSERT_NE(window, nullptr);
        pressedButton = WindowPixel(window, 15, 15);
        otherButton = WindowPixel(window, 55, 15);
        plainFace = WindowPixel(window, 100, 40);
        glContextMade = SDL_GL_GetCurrentContext() != nullptr;
    };
    request.controls = {call, ok};

    // The player waits, on an X connection of its own, for what the dialog shows before
    // each key, so a slow start cannot merge the keys into one batch.
    SDL_InitSubSystem(SDL_INIT_VIDEO);  // the event queue takes keys from the start
    std::thread player([&] {
        Display* display = XOpenDisplay(nullptr);
        const auto buttonShows = [&](int state) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (display && std::chrono::steady_clock::now() < until) {
                if (const Window window = xwindows::FindViewable(display, DefaultRootWindow(display), "Dialog test")) {
                    const Pixel pixel = XWindowPixel(display, window, 15, 15);
                    const testfiles::Rgba want = partState(state);
                    if (pixel.r == want[0] && pixel.g == want[1] && pixel.b == want[2]) return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        };
        const auto key = [](Uint32 type, SDL_Keycode sym) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = sym;
            SDL_PushEvent(&event);
        };
        buttonShows(1);  // focused
        key(SDL_KEYDOWN, SDLK_SPACE);
        buttonShows(2);  // held down
        key(SDL_KEYUP, SDLK_SPACE);
        key(SDL_KEYDOWN, SDLK_RETURN);
        if (display) XCloseDisplay(display);
    });
    const Platform::StartupDialogResult result = Platform::RunStartupDialog(request);
    player.join();

    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(result, Platform::StartupDialogResult::Accepted);
    ASSERT_EQ(calls, 1);
    EXPECT_FALSE(glContextMade);
    const auto expectPixel = [](Pixel got, testfiles::Rgba want, const char* what) {
        EXPECT_EQ(got.r, want[0]) << what;
        EXPECT_EQ(got.g, want[1]) << what;
        EXPECT_EQ(got.b, want[2]) << what;
    };
    expectPixel(pressedButton, partState(2), "the focused button held down");
    expectPixel(otherButton, partState(0), "the other button");
    expectPixel(plainFace, face(100, 40), "the face");
}

// Waits up to five seconds for done(), looking every 20 ms; false when it never came.
template <typename Done>
bool WaitFor(Done done) {
    for (int look = 0; look < 250; ++look) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// The device rests after a quiet second; a sound played then must still be heard, from
// its first sample and at its channel's volume. SDL's disk driver writes what the
// device plays to a file: nothing while it rests (not even silence), then the sound.
TEST(SdlPlatform, SoundAfterTheDeviceRestedIsHeardWhole) {
    testfiles::TempFolder temp("rest");
    const fs::path& folder = temp.Path();
    const fs::path played = folder / "played.raw";
    ASSERT_TRUE(testfiles::WriteWav((folder / "a.wav").string(), 4410));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
    ASSERT_TRUE(Platform::AudioOpen(44100));
    int a = Platform::SampleLoad((folder / "a.wav").c_str(), false);
    int b = Platform::SampleLoad((folder / "a.wav").c_str(), false);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    int channel = Platform::SamplePlay(a);
    ASSERT_GE(channel, 0);
    Platform::ChannelSetVolume(channel, 50);
    ASSERT_TRUE(WaitFor([&] { return !Platform::ChannelIsPlaying(channel); }));
    // Playing keeps it awake; a second of quiet does not.
    SdlAudio::RestWhenQuiet();
    EXPECT_FALSE(SdlAudio::IsResting());
    ASSERT_TRUE(WaitFor([] {
        SdlAudio::RestWhenQuiet();
        return SdlAudio::IsResting();
    }));
    // A buffer already under way may still be written; after that, nothing: a device
    // that fed silence would grow the file every 23 ms.
    uintmax_t restedAt = fs::file_size(played);
    EXPECT_TRUE(WaitFor([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const uintmax_t size = fs::file_size(played);
        const bool unchanged = size == restedAt;
        restedAt = size;
        return unchanged;
    })) << "the resting device still fed its output";
    Platform::SampleFree(b);  // freed while the device rests (the sanitizers watch)

    EXPECT_EQ(Platform::SamplePlay(a), channel);
    EXPECT_FALSE(SdlAudio::IsResting());
    EXPECT_TRUE(Platform::ChannelIsPlaying(channel));
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    int frequency = 0, outputs = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &outputs), 1);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_TRUE(WaitFor([&] { return !Platform::ChannelIsPlaying(channel); }));
    Platform::AudioClose();
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // The sound's 4410 samples, of which one in 50 is zero, on every output channel
    // (a tenth less, should the device resample).
    std::ifstream file(played, std::ios::binary);
    ASSERT_TRUE(file) << "nothing was played";
    file.seekg(static_cast<std::streamoff>(restedAt));
    std::vector<int16_t> values;
    int16_t value;
    while (file.read(reinterpret_cast<char*>(&value), sizeof value)) values.push_back(value);
    const auto sounding = std::count_if(values.begin(), values.end(), [](int16_t v) { return v != 0; });
    EXPECT_GE(sounding, outputs * 4410 * 9 / 10) << "at " << frequency << " Hz";
}

}  // namespace

// The game's clock (the countdown of a timed game) runs on real milliseconds: over a
// quarter of a second it keeps to the system's steady clock, read around each of
// its two readings, whatever the machine's load.
TEST(SdlPlatform, TicksCountRealMilliseconds) {
    using std::chrono::steady_clock;
    const auto ms = [](steady_clock::duration d) {
        return std::chrono::duration_cast<std::chrono::duration<double, std::milli>>(d).count();
    };
    const auto beforeFirst = steady_clock::now();
    const uint32_t first = Platform::Ticks();
    const auto afterFirst = steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const auto beforeLast = steady_clock::now();
    const uint32_t last = Platform::Ticks();
    const auto afterLast = steady_clock::now();
    const double counted = last - first;
    // Whole milliseconds: each reading may lag the true time by up to one.
    EXPECT_GE(counted, ms(beforeLast - afterFirst) - 1.0);
    EXPECT_LE(counted, ms(afterLast - beforeFirst) + 1.0);
}
