// The real platform on a real X window (run under Xvfb): open, wait for focus,
// draw, read back, present, the pointer outside the window, the sound device and
// what it plays.
#include "kit/platform/Platform.h"
#include "kit/platform/sdl/SdlAudio.h"
#include "testing/TempFolder.h"
#include "testing/TestFiles.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include "tests/support/FramePattern.h"
#include "testing/XWindowSearch.h"  // after gtest: Xlib defines None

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

TEST(SdlPlatform, MixerChannelPerSample) {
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
        SdlAudio::OutputSpec spec;
        ASSERT_TRUE(SdlAudio::QueryOutput(spec));
        EXPECT_EQ(spec.frequency, 44100) << preparedRate;
        Platform::AudioPrepare(preparedRate);  // while open: nothing to do
        const int a = Platform::SampleLoad((folder / "a.wav").c_str(), false);
        ASSERT_NE(a, 0);
        EXPECT_GE(Platform::SamplePlay(a), 0);
        Platform::AudioClose();
        EXPECT_FALSE(SdlAudio::QueryOutput(spec)) << preparedRate;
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

// The 16-bit samples a disk device wrote to its file from the byte at on.
std::vector<int16_t> RecordedSince(const fs::path& file, uintmax_t at) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(at));
    std::vector<int16_t> values;
    int16_t value;
    while (in.read(reinterpret_cast<char*>(&value), sizeof value)) values.push_back(value);
    return values;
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
    SdlAudio::OutputSpec spec;
    ASSERT_TRUE(SdlAudio::QueryOutput(spec));
    ASSERT_EQ(spec.channels, 2);
    ASSERT_EQ(spec.frequency, 44100);
    ASSERT_TRUE(WaitFor([&] { return !Platform::ChannelIsPlaying(channel); }));
    Platform::AudioClose();
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // The sound's 4410 samples, (i % 50) * 400 of which the first is zero, at half
    // volume on both sides (within one of the plain half: the mono sound is made
    // stereo by SDL's conversion).
    const std::vector<int16_t> heard = RecordedSince(played, restedAt);
    ASSERT_GE(heard.size(), 2u);
    size_t first = 0;
    while (first < heard.size() && heard[first] == 0) first += 2;
    ASSERT_GE(first, 2u) << "nothing was played";
    const size_t start = first / 2 - 1;  // the sound's first, silent, frame
    ASSERT_GE(heard.size() / 2, start + 4410) << "the sound was cut short";
    int worst = 0;
    for (size_t i = 0; i < 4410; ++i) {
        const int half = int(i % 50) * 200;
        worst = std::max({worst, std::abs(heard[(start + i) * 2] - half), std::abs(heard[(start + i) * 2 + 1] - half)});
    }
    EXPECT_LE(worst, 1);
}

// Sounds mixed on the device come out sample for sample as their files and volumes
// say: each channel's volume a level of 128, each channel added with saturation in
// its turn, a looped sound going round without a gap, and a played sound starting at
// a buffer's start, the buffer 1024 frames long (the wait before a sound is heard).
TEST(SdlPlatform, MixedSoundsAreHeardSampleForSample) {
    testfiles::TempFolder temp("mix");
    const fs::path& folder = temp.Path();
    const fs::path played = folder / "played.raw";
    // Stereo at the device's rate, so SDL converts nothing. Each differs frame by
    // frame, so a sound mixed a frame early or late shows; the ramp and the loop clip
    // together on the left, where the chirp then lowers the clipped sum.
    const auto stereo = [](size_t frames, auto left, auto right) {
        std::vector<int16_t> values;
        for (size_t i = 0; i < frames; ++i) values.insert(values.end(), {int16_t(left(i)), int16_t(right(i))});
        return values;
    };
    const std::vector<int16_t> ramp =
        stereo(3000, [](size_t i) { return int(i % 101) * 400 - 20000; }, [](size_t i) { return 9000 - int(i % 37) * 500; });
    const std::vector<int16_t> loop =
        stereo(700, [](size_t i) { return i % 2 ? 25000 : 21000; }, [](size_t i) { return -24000 - int(i % 7) * 100; });
    const std::vector<int16_t> chirp =
        stereo(1500, [](size_t i) { return int(i % 13) * 2000 - 12000; }, [](size_t i) { return int(i % 3) * 7000; });
    ASSERT_TRUE(testfiles::WriteBytes((folder / "ramp.wav").string(), testfiles::WavBytesOf(ramp, 2)));
    ASSERT_TRUE(testfiles::WriteBytes((folder / "loop.wav").string(), testfiles::WavBytesOf(loop, 2)));
    ASSERT_TRUE(testfiles::WriteBytes((folder / "chirp.wav").string(), testfiles::WavBytesOf(chirp, 2)));

    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
    ASSERT_TRUE(Platform::AudioOpen(44100));
    SdlAudio::OutputSpec spec;
    ASSERT_TRUE(SdlAudio::QueryOutput(spec));
    EXPECT_EQ(spec.frequency, 44100);
    EXPECT_EQ(spec.channels, 2);
    EXPECT_EQ(spec.bufferFrames, 1024);
    const int rampSample = Platform::SampleLoad((folder / "ramp.wav").c_str(), false);
    const int loopSample = Platform::SampleLoad((folder / "loop.wav").c_str(), true);
    const int chirpSample = Platform::SampleLoad((folder / "chirp.wav").c_str(), false);
    ASSERT_NE(rampSample, 0);
    ASSERT_NE(loopSample, 0);
    ASSERT_NE(chirpSample, 0);

    // All three start in one buffer.
    SdlAudio::HoldOutput(true);
    const int rampChannel = Platform::SamplePlay(rampSample);
    const int loopChannel = Platform::SamplePlay(loopSample);
    const int chirpChannel = Platform::SamplePlay(chirpSample);
    Platform::ChannelSetVolume(rampChannel, 50);
    Platform::ChannelSetVolume(loopChannel, 220);  // no louder than 100
    Platform::ChannelSetVolume(chirpChannel, 77);
    Platform::ChannelSetVolume(-1, 0);  // names no channel: must not silence them all
    SdlAudio::HoldOutput(false);
    ASSERT_EQ(std::vector<int>({rampChannel, loopChannel, chirpChannel}), std::vector<int>({0, 1, 2}));
    ASSERT_TRUE(WaitFor([&] { return !Platform::ChannelIsPlaying(rampChannel); }));
    EXPECT_FALSE(Platform::ChannelIsPlaying(chirpChannel));
    EXPECT_TRUE(Platform::ChannelIsPlaying(loopChannel));
    SdlAudio::HoldOutput(true);
    Platform::SampleFree(loopSample);  // the loop stops at a buffer's end
    SdlAudio::HoldOutput(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Platform::AudioClose();
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    const std::vector<int16_t> heard = RecordedSince(played, 0);
    size_t first = 0, end = heard.size();
    while (first < heard.size() && heard[first] == 0) ++first;
    while (end > first && heard[end - 1] == 0) --end;
    ASSERT_LT(first, end) << "nothing was played";
    const size_t startFrame = first / 2, endFrame = (end + 1) / 2;
    EXPECT_EQ(startFrame % 1024, 0u) << "the sounds did not start at a buffer's start";
    EXPECT_EQ((endFrame - startFrame) % 1024, 0u) << "the loop did not stop at a buffer's end";
    ASSERT_GE(endFrame - startFrame, 3000u) << "the sounds were cut short";
    const auto add = [](int sum, int sample, int level) { return std::clamp(sum + sample * level / 128, -32768, 32767); };
    size_t wrong = 0, firstWrong = 0;
    for (size_t frame = 0; frame < endFrame - startFrame; ++frame) {
        for (size_t side = 0; side < 2; ++side) {
            int want = 0;
            if (frame < 3000) want = add(want, ramp[frame * 2 + side], 64);
            want = add(want, loop[(frame % 700) * 2 + side], 128);
            if (frame < 1500) want = add(want, chirp[frame * 2 + side], 98);  // 77 * 128 / 100
            if (heard[(startFrame + frame) * 2 + side] != want && wrong++ == 0) firstWrong = frame;
        }
    }
    EXPECT_EQ(wrong, 0u) << "first wrong at frame " << firstWrong << " of " << endFrame - startFrame;
}

// Without a sound device the game says so once, in one line; the reason only with
// ZIRP_DEBUG=1.
TEST(SdlPlatform, WithoutASoundDeviceTheGameSaysItIsSilent) {
    const char* const plain = "zirp: no sound device could be opened; the game is silent\n";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        setenv("ZIRP_DEBUG", debug ? "1" : "0", 1);
        testing::internal::CaptureStderr();
        Platform::AudioPrepare(44100);
        const bool opened = Platform::AudioOpen(44100);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(opened);
        EXPECT_EQ(Platform::SampleLoad("a.wav", false), 0);
        SdlAudio::OutputSpec spec;
        EXPECT_FALSE(SdlAudio::QueryOutput(spec));
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        if (debug) {
            const std::string prefix = "zirp: no sound device could be opened (", suffix = "); the game is silent\n";
            EXPECT_EQ(said.rfind(prefix, 0), 0u) << said;
            EXPECT_GT(said.size(), prefix.size() + suffix.size()) << said;
            EXPECT_EQ(said.substr(said.size() - std::min(said.size(), suffix.size())), suffix) << said;
        } else {
            EXPECT_EQ(said, plain);
        }
    }
    unsetenv("ZIRP_DEBUG");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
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
