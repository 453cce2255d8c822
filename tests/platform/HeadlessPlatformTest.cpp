// The headless twin's own machinery: virtual clock, event queue, the wait while
// inactive, recorded audio and the frame it reads back.
#include "kit/platform/Platform.h"
#include "kit/platform/headless/Headless.h"
#include "testing/TempFolder.h"
#include "testing/TestFiles.h"

#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Each test starts from Headless::Reset(), because the clock, event queue, hooks and recorded
// calls are shared by the whole process. A derived fixture that overrides SetUp must call this one
// itself, as HeadlessAudioTest does.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { Headless::Reset(); }
};
// The tests that open the offscreen window, and so make a GL context.
using HeadlessWindowTest = HeadlessTest;

// No real time passes here: the sleep adds 3000 µs and each SpinPause adds 100 µs, giving 3200. A
// busy wait that calls SpinPause therefore moves the clock on by itself and can finish.
TEST_F(HeadlessTest, VirtualClockDrivesBothClocks) {
    Platform::SleepMilliseconds(3);
    Platform::SpinPause();
    Platform::SpinPause();
    EXPECT_EQ(Headless::ClockUs(), 3200u);
    EXPECT_EQ(Platform::PerformanceCounter(), 3200u);
    EXPECT_EQ(Platform::PerformanceFrequency(), 1000000u);
    EXPECT_EQ(Platform::Ticks(), 3u);  // 3.2 ms truncated

    // The tick count wraps at 2^32 milliseconds, the counter does not.
    Headless::SetClockUs((uint64_t(1) << 32) * 1000 + 5999);
    // The clock stands at 2^32 + 5 whole milliseconds, and cutting that to 32 bits leaves 5.
    EXPECT_EQ(Platform::Ticks(), 5u);
    EXPECT_EQ(Platform::PerformanceCounter(), (uint64_t(1) << 32) * 1000 + 5999);
}

TEST_F(HeadlessTest, PumpTakesOneEventAtATimeAndCallsTheHook) {
    int pumps = 0;
    Headless::SetPumpHook([&] { ++pumps; });
    Headless::PushOtherEvent();
    Headless::PushQuitEvent();
    Headless::PushOtherEvent();
    EXPECT_EQ(Headless::PendingEvents(), 3);
    EXPECT_EQ(Platform::PumpOneEvent(), Platform::PumpResult::Handled);
    EXPECT_EQ(Platform::PumpOneEvent(), Platform::PumpResult::Quit);
    EXPECT_EQ(Headless::PendingEvents(), 1);
    EXPECT_EQ(Platform::PumpOneEvent(), Platform::PumpResult::Handled);
    EXPECT_EQ(Platform::PumpOneEvent(), Platform::PumpResult::Nothing);
    // Four pumps for three events: the hook also runs when the queue turns out to be empty.
    EXPECT_EQ(pumps, 4);

    // Input polls pump too, so a script can change the input under a busy wait.
    Headless::SetPumpHook([&] { Headless::SetMouse(-5, 700); });
    // The hook has to run before the position is read, or this first poll would miss the new
    // value. Coordinates outside the 640 x 480 frame come back unclamped.
    EXPECT_EQ(Platform::MouseX(), -5);
    EXPECT_EQ(Platform::MouseY(), 700);
}

TEST_F(HeadlessWindowTest, WaitWhileInactiveEndsOnFocusWindowLossOrQuit) {
    bool ready = false;
    Platform::OpenWindow(640, 480, true, "Zirp", nullptr, ready);
    struct Case {
        const char* name;
        std::function<void()> onThirdTurn;
        bool quitExpected;
    } cases[] = {
        {"focus back", [] { Headless::SetFocus(true); }, false},
        {"window gone", [] { Headless::DestroyWindow(); }, false},
        {"close request", [] { Headless::PushQuitEvent(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset comes before the focus and the hook are set, so each case starts from the same
        // state. The hook refers to this turn's local counter and must not run once the turn of
        // the loop is over.
        Headless::Reset();
        Headless::SetFocus(false);
        int turns = 0;
        // Other events arriving meanwhile are handled and do not end the wait.
        Headless::SetInactiveWaitHook([&] {
            if (++turns < 3)
                Headless::PushOtherEvent();
            else
                c.onThirdTurn();
        });
        // Only a close request makes the wait return true; a lost window returns false just as
        // regained focus does. KScreen's quit flag is set in both the close and the lost-window
        // case (see ScreenTest), so this result alone does not decide it.
        EXPECT_EQ(Platform::WaitUntilActive(), c.quitExpected);
        EXPECT_EQ(turns, 3);
        // The two other events and, in the last case, the quit event were all taken from the queue
        // by the wait itself.
        EXPECT_EQ(Headless::PendingEvents(), 0);
        EXPECT_EQ(Headless::StalledWaitCount(), 0);
    }

    // With nothing that could end it, the wait gives up at once and says so.
    Headless::Reset();
    Headless::SetFocus(false);
    EXPECT_FALSE(Platform::WaitUntilActive());
    EXPECT_EQ(Headless::StalledWaitCount(), 1);
    Platform::CloseWindow();
}

// The counter starts at 0 and each call returns its new value. Hides add up: after two of them,
// one show only reaches -1 and the cursor stays hidden until the second.
TEST_F(HeadlessTest, CursorCounterShowsAtZeroOrMore) {
    EXPECT_TRUE(Headless::IsSystemCursorVisible());
    EXPECT_EQ(Platform::StepCursorCounter(false), -1);
    EXPECT_EQ(Platform::StepCursorCounter(false), -2);
    EXPECT_FALSE(Headless::IsSystemCursorVisible());
    EXPECT_EQ(Platform::StepCursorCounter(true), -1);
    EXPECT_EQ(Platform::StepCursorCounter(true), 0);
    EXPECT_TRUE(Headless::IsSystemCursorVisible());
}

TEST_F(HeadlessTest, KeysByUsageAndClearing) {
    const int p = 0x13;  // USB usage of P
    Headless::SetKey(p, true);
    EXPECT_TRUE(Platform::IsKeyHeld(p));
    EXPECT_FALSE(Platform::IsKeyHeld(0x14));
    // Codes below, at and far beyond the ends of the usage range must read as not held rather than
    // index outside the key table.
    for (int bad : {-1, 0, 100000}) EXPECT_FALSE(Platform::IsKeyHeld(bad)) << bad;
    Platform::ClearKeyboardState();
    EXPECT_FALSE(Platform::IsKeyHeld(p));
}

class HeadlessAudioTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        temp = std::make_unique<testfiles::TempFolder>("audio");
        folder = temp->Path();
        ASSERT_TRUE(testfiles::WriteWav((folder / "a.wav").string(), 100, 22050));
        ASSERT_TRUE(testfiles::WriteWav((folder / "b.wav").string(), 100, 22050));
        // The file has the RIFF and WAVE marks but no complete chunk after them, so it exists and
        // still cannot be loaded. The temporary stream closes at the end of the statement, which
        // puts the bytes on disk before any test reads them.
        std::ofstream(folder / "broken.wav", std::ios::binary) << "RIFF....WAVEjunk";
        ASSERT_TRUE(Platform::AudioOpen(44100));
    }
    void TearDown() override {
        // One test has already closed the output by this point, so AudioClose must also accept
        // being called with nothing open.
        Platform::AudioClose();
        temp.reset();
    }
    std::string Path(const char* name) const { return (folder / name).string(); }
    std::unique_ptr<testfiles::TempFolder> temp;
    fs::path folder;
};

TEST_F(HeadlessAudioTest, EachSampleHasItsOwnChannelAndPlaysForItsDuration) {
    // The set duration decides how long a sound plays, not the 100 samples in the file, which
    // would be over within a few milliseconds.
    Headless::SetSampleDurationMs(50);
    int a = Platform::SampleLoad(Path("a.wav").c_str(), false);
    int b = Platform::SampleLoad(Path("b.wav").c_str(), false);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    int channelA = Platform::SamplePlay(a);
    int channelB = Platform::SamplePlay(b);
    EXPECT_GE(channelA, 0);
    EXPECT_NE(channelA, channelB);
    EXPECT_TRUE(Platform::ChannelIsPlaying(channelA));

    Headless::AdvanceClockMs(40);
    // Both sounds began at 0 ms and would end at 50. This replay at 40 ms moves A's end to 90, so
    // at 60 ms A still plays and B is done.
    EXPECT_EQ(Platform::SamplePlay(a), channelA);  // a replay restarts the same playback
    Headless::AdvanceClockMs(20);
    EXPECT_TRUE(Platform::ChannelIsPlaying(channelA));
    EXPECT_FALSE(Platform::ChannelIsPlaying(channelB));
    EXPECT_FALSE(Platform::ChannelIsPlaying(-1));

    // A replay is recorded as an entry of its own, though it reuses the channel.
    ASSERT_EQ(Headless::PlayedSounds().size(), 3u);
    EXPECT_EQ(Headless::PlayedSounds()[2].path, Path("a.wav"));
    EXPECT_EQ(Headless::PlayedSounds()[2].channel, channelA);
    Platform::SampleFree(a);
    Platform::SampleFree(b);
}

TEST_F(HeadlessAudioTest, VolumeOnChannelMinusOneChangesNothing) {
    int a = Platform::SampleLoad(Path("a.wav").c_str(), false);
    int channel = Platform::SamplePlay(a);
    // The headless platform records 220 as given; the limit of 100 is applied above it, by
    // KSample.
    Platform::ChannelSetVolume(channel, 220);
    Platform::ChannelSetVolume(-1, 30);
    ASSERT_EQ(Headless::PlayedSounds().size(), 1u);
    EXPECT_EQ(Headless::PlayedSounds()[0].volume, 220);
    // The call on channel -1 is logged although it changes no sound. In SDL_mixer -1 means every
    // channel, so callers must be able to pass it without that effect.
    const std::vector<std::pair<int, int>> calls = {{channel, 220}, {-1, 30}};
    EXPECT_EQ(Headless::VolumeCalls(), calls);
    Platform::SampleFree(a);
}

TEST_F(HeadlessAudioTest, UnloadableSamplesGiveNoHandleAndPlayNothing) {
    for (const char* name : {"missing.wav", "broken.wav"}) {
        SCOPED_TRACE(name);
        int sample = Platform::SampleLoad(Path(name).c_str(), false);
        // Handle 0 stands for no sample, and playing it yields channel -1, so a caller can go on
        // without checking the load.
        EXPECT_EQ(sample, 0);
        EXPECT_EQ(Platform::SamplePlay(sample), -1);
    }
    EXPECT_TRUE(Headless::PlayedSounds().empty());

    // A closed or failed output loads nothing, so the game runs silent.
    Platform::AudioClose();
    // The other tests load this same file, so the closed output is the only reason for the
    // failure.
    EXPECT_EQ(Platform::SampleLoad(Path("a.wav").c_str(), false), 0);
    Headless::SetAudioOpenFails(true);
    EXPECT_FALSE(Platform::AudioOpen(44100));
    EXPECT_FALSE(Headless::IsAudioOpen());
}

// The silent sound set of the rules' tests: no file is read, every play is recorded,
// and the output must still be open; a reset asks for files again.
TEST_F(HeadlessAudioTest, SamplesWithoutFilesLoadFromTheirPathAlone) {
    Headless::SetSamplesWithoutFiles(true);
    int missing = Platform::SampleLoad(Path("missing.wav").c_str(), false);
    ASSERT_NE(missing, 0);
    const int channel = Platform::SamplePlay(missing);
    EXPECT_TRUE(Platform::ChannelIsPlaying(channel));
    ASSERT_EQ(Headless::PlayedSounds().size(), 1u);
    EXPECT_EQ(Headless::PlayedSounds()[0].path, Path("missing.wav"));
    Platform::SampleFree(missing);

    Platform::AudioClose();
    EXPECT_EQ(Platform::SampleLoad(Path("missing.wav").c_str(), false), 0);
    ASSERT_TRUE(Platform::AudioOpen(44100));
    Headless::Reset();
    EXPECT_EQ(Platform::SampleLoad(Path("missing.wav").c_str(), false), 0);
}

TEST_F(HeadlessWindowTest, FrameReadsBackExactlyWithOpaqueDestination) {
    bool ready = false;
    ASSERT_TRUE(Platform::OpenWindow(640, 480, true, "Zirp", nullptr, ready));
    ASSERT_TRUE(ready);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel with y growing upwards, so y 475 to 480 in GL is rows 0 to 4 as
    // ReadPixel counts them from the top.
    glOrtho(0, 640, 0, 480, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.2f, 0.4f, 0.6f, 0);  // a cleared alpha of 0 must still read as one
    glClear(GL_COLOR_BUFFER_BIT);
    // A quad blended by destination alpha shows at full strength only when it is one.
    glEnable(GL_BLEND);
    // The result is the source colour times the destination alpha. If the cleared alpha of 0 were
    // really stored, the quad would come out black instead of red.
    glBlendFunc(GL_DST_ALPHA, GL_ZERO);
    glColor4f(1, 0, 0, 1);
    glBegin(GL_QUADS);  // pixels x 10..19, y 0..4 from the top
    glVertex2i(10, 475);
    glVertex2i(20, 475);
    glVertex2i(20, 480);
    glVertex2i(10, 480);
    glEnd();
    glDisable(GL_BLEND);

    EXPECT_EQ(Headless::ReadPixel(10, 0), (Headless::Rgb{255, 0, 0}));
    EXPECT_EQ(Headless::ReadPixel(19, 4), (Headless::Rgb{255, 0, 0}));
    // The right and bottom edges are exclusive, so these neighbours keep the clear colour: 0.2,
    // 0.4 and 0.6 of 255 are 51, 102 and 153.
    EXPECT_EQ(Headless::ReadPixel(20, 0), (Headless::Rgb{51, 102, 153}));
    EXPECT_EQ(Headless::ReadPixel(10, 5), (Headless::Rgb{51, 102, 153}));
    std::vector<uint8_t> frame = Headless::ReadFrame();
    ASSERT_EQ(frame.size(), 640u * 480 * 3);
    EXPECT_EQ(frame[10 * 3], 255);  // top row first
    // Three bytes per pixel, rows from the top: row 479, column 10 starts at (479 * 640 + 10) * 3,
    // and its red is the background's 51.
    EXPECT_EQ(frame[(479 * 640 + 10) * 3], 51);

    // Presenting keeps the frame and records the time.
    Headless::AdvanceClockMs(7);
    Platform::Present();
    EXPECT_EQ(Headless::ReadPixel(15, 2), (Headless::Rgb{255, 0, 0}));
    // Opening the window through Platform does not present by itself, whereas creating a KScreen
    // window already counts one present.
    EXPECT_EQ(Headless::PresentCount(), 1);
    EXPECT_EQ(Headless::PresentTimesUs(), std::vector<uint64_t>{7000});
    Platform::CloseWindow();
    EXPECT_FALSE(Platform::IsWindowOpen());
}

}  // namespace
