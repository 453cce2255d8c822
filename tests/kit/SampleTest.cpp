// Samples over the headless audio: the output's lifetime, failed loads, channels and volumes.
#include <sys/stat.h>

#include "KitTestSupport.h"
#include "kit/KSample.h"

namespace {

class SampleTest : public testing::Test {
protected:
    void SetUp() override {
        Headless::Reset();
        wav_ = dir_.File("click.wav");
        kittest::WriteWav(wav_);
    }
    void TearDown() override { Headless::Reset(); }
    testfiles::TempFolder dir_{"kit"};
    std::string wav_;
};

TEST_F(SampleTest, OutputOpensWithTheFirstAndClosesWithTheLast) {
    ASSERT_EQ(KSample::GetLiveCount(), 0);
    ASSERT_FALSE(Headless::IsAudioOpen());
    auto* first = new KSample();
    EXPECT_TRUE(Headless::IsAudioOpen());
    auto* second = new KSample();
    EXPECT_EQ(Headless::AudioOpenCount(), 1);
    EXPECT_EQ(KSample::GetLiveCount(), 2);
    delete first;
    EXPECT_TRUE(Headless::IsAudioOpen());
    delete second;
    EXPECT_FALSE(Headless::IsAudioOpen());
    EXPECT_EQ(KSample::GetLiveCount(), 0);
    // a later sound set opens the output again
    KSample again;
    EXPECT_EQ(Headless::AudioOpenCount(), 2);
}

TEST_F(SampleTest, MissingFilePlaysNothing) {
    KSample sample;
    EXPECT_FALSE(sample.Load(dir_.File("absent.wav").c_str(), false));
    EXPECT_EQ(sample.GetLastError(), "Error : 2\n");
    sample.Play();
    EXPECT_EQ(sample.GetChannel(), -1);
    EXPECT_FALSE(sample.IsPlaying());
    EXPECT_TRUE(Headless::PlayedSounds().empty());
}

TEST_F(SampleTest, FailedOutputLeavesTheGameSilent) {
    Headless::SetAudioOpenFails(true);
    KSample sample;
    EXPECT_EQ(sample.GetLastError(), "Error : 1\n");
    EXPECT_FALSE(sample.Load(wav_.c_str(), false));
    sample.Play();
    EXPECT_TRUE(Headless::PlayedSounds().empty());
}

TEST_F(SampleTest, PlayRestartsTheOnePlaybackOnItsChannel) {
    KSample sample;
    ASSERT_TRUE(sample.Load(wav_.c_str(), false));
    Headless::SetSampleDurationMs(100);
    sample.Play();
    int channel = sample.GetChannel();
    EXPECT_GE(channel, 0);
    EXPECT_TRUE(sample.IsPlaying());
    Headless::AdvanceClockMs(150);
    EXPECT_FALSE(sample.IsPlaying());
    sample.Play();
    EXPECT_EQ(sample.GetChannel(), channel);
    EXPECT_TRUE(sample.IsPlaying());
    ASSERT_EQ(Headless::PlayedSounds().size(), 2u);
    EXPECT_EQ(Headless::PlayedSounds()[1].path, wav_);
}

TEST_F(SampleTest, VolumeReachesOnlyTheLastPlayback) {
    KSample played, idle;
    ASSERT_TRUE(played.Load(wav_.c_str(), false));
    ASSERT_TRUE(idle.Load(wav_.c_str(), false));
    played.Play();
    played.SetVolume(30);
    EXPECT_EQ(Headless::PlayedSounds().back().volume, 30);
    // never played: channel -1 reaches the platform and changes no channel
    idle.SetVolume(80);
    EXPECT_EQ(Headless::VolumeCalls().back(), (std::pair<int, int>{-1, 80}));
    EXPECT_EQ(Headless::PlayedSounds().back().volume, 30);
    // the game passes up to twice its setting: above 100 is clamped
    played.SetVolume(220);
    EXPECT_EQ(Headless::VolumeCalls().back(), (std::pair<int, int>{played.GetChannel(), 100}));
    EXPECT_EQ(Headless::PlayedSounds().back().volume, 100);
}

// The first sample of the sound set gets the mixer's channel 0, a real channel.
TEST_F(SampleTest, ChannelZeroTakesItsVolume) {
    KSample sample;
    ASSERT_TRUE(sample.Load(wav_.c_str(), false));
    sample.Play();
    ASSERT_EQ(sample.GetChannel(), 0);
    sample.SetVolume(25);
    EXPECT_EQ(Headless::PlayedSounds().back().volume, 25);
}

// A sample loaded anew lets its old channel go; a later sample may be given it.
TEST_F(SampleTest, ReloadForgetsTheOldChannel) {
    KSample reloaded;
    ASSERT_TRUE(reloaded.Load(wav_.c_str(), false));
    reloaded.Play();
    ASSERT_EQ(reloaded.GetChannel(), 0);
    EXPECT_FALSE(reloaded.Load(dir_.File("absent.wav").c_str(), false));
    KSample other;
    ASSERT_TRUE(other.Load(wav_.c_str(), false));
    other.Play();
    ASSERT_EQ(other.GetChannel(), 0);
    EXPECT_FALSE(reloaded.IsPlaying());
    reloaded.SetVolume(10);
    EXPECT_EQ(Headless::VolumeCalls().back(), (std::pair<int, int>{-1, 10}));
    EXPECT_NE(Headless::PlayedSounds().back().volume, 10);
}

}  // namespace

// A folder or a FIFO where a sound belongs is refused at once, never opened by the decoder.
TEST(SampleFiles, AFolderOrAFifoIsRefusedWithoutWaiting) {
    Headless::Reset();
    testfiles::TempFolder dir{"kit"};
    const std::string folder = dir.File("folder.wav"), fifo = dir.File("fifo.wav");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {folder, fifo}) {
        SCOPED_TRACE(path);
        KSample sample;
        EXPECT_FALSE(sample.Load(path.c_str(), false));
        EXPECT_EQ(sample.GetLastError(), "Error : 2\n");
    }
    Headless::Reset();
}
