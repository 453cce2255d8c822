// The desktop platforms' software mixer: how loud each channel comes out, where a sum
// clips, when a playback starts, wraps and ends, and which channel a sound gets.
#include "kit/platform/shared/SoundMixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Stereo frames whose two sides are value and -value.
std::vector<int16_t> Stereo(const std::vector<int16_t>& values) {
    std::vector<int16_t> frames;
    for (int16_t v : values) frames.insert(frames.end(), {v, int16_t(-v)});
    return frames;
}

std::vector<int16_t> Mixed(SoundMixer& mixer, size_t frames) {
    std::vector<int16_t> out(frames * size_t(mixer.OutputChannels()), 12345);
    mixer.Mix(out.data(), frames);
    return out;
}

// The channel's volume is a level of 128 (volume * 128 / 100), applied to each
// sample and truncated toward zero.
TEST(SoundMixer, VolumeScalesEachSampleAsALevelOf128) {
    struct Case {
        int volume;
        int16_t sample;
        int16_t heard;
    } cases[] = {
        {100, 1000, 1000},   {50, 1001, 500},  {50, -1001, -500},  // -500.5 goes toward zero
        {33, 1000, 328},     {1, 30000, 234},  {99, 32767, 32255},  // levels 42, 1 and 126
        {0, 30000, 0},       {220, 30000, 30000}, {-5, 30000, 0},   // clamped to 0..100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        SoundMixer mixer;
        const int channel = mixer.Play(mixer.Add(Stereo({c.sample, c.sample}), false));
        ASSERT_GE(channel, 0);
        mixer.SetVolume(channel, c.volume);
        EXPECT_EQ(Mixed(mixer, 2), (std::vector<int16_t>{c.heard, int16_t(-c.heard), c.heard, int16_t(-c.heard)}));
    }
}

// Each channel is added with saturation in its turn, in channel order, so a sum that
// clips on the way does not come back to the plain total.
TEST(SoundMixer, ChannelsSaturateInTurn) {
    struct Case {
        const char* what;
        std::vector<int16_t> channels;
        int16_t heard;
    } cases[] = {
        {"no clipping", {1000, -3000, 500}, -1500},
        {"clipped high, then lowered", {30000, 30000, -30000}, 2767},
        {"clipped low, then raised", {-30000, -30000, 30000}, -2768},
        {"lowered first, no clipping", {-30000, 30000, 30000}, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundMixer mixer(1);
        for (int16_t value : c.channels) mixer.Play(mixer.Add({value}, false));
        EXPECT_EQ(Mixed(mixer, 1), std::vector<int16_t>{c.heard});
    }
}

// A sound starts at the next buffer from its first frame and goes on across
// buffers; a one-shot ends with silence after its last frame, a looped one goes round
// without a gap (more than once in a buffer longer than it), and a replay starts over.
TEST(SoundMixer, PlaybacksRunAcrossBuffers) {
    SoundMixer mixer(1);
    const int once = mixer.Add({1, 2, 3, 4, 5}, false);
    const int looped = mixer.Add({100, 200, 300}, true);
    EXPECT_EQ(Mixed(mixer, 3), (std::vector<int16_t>{0, 0, 0}));  // nothing played yet

    const int onceChannel = mixer.Play(once);
    EXPECT_TRUE(mixer.IsPlaying(onceChannel));
    EXPECT_EQ(Mixed(mixer, 3), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_TRUE(mixer.IsPlaying(onceChannel));
    EXPECT_EQ(Mixed(mixer, 3), (std::vector<int16_t>{4, 5, 0}));
    EXPECT_FALSE(mixer.IsPlaying(onceChannel));
    EXPECT_FALSE(mixer.AnyPlaying());

    const int loopChannel = mixer.Play(looped);
    EXPECT_EQ(Mixed(mixer, 7), (std::vector<int16_t>{100, 200, 300, 100, 200, 300, 100}));
    EXPECT_EQ(Mixed(mixer, 2), (std::vector<int16_t>{200, 300}));
    mixer.Play(once);
    EXPECT_EQ(Mixed(mixer, 2), (std::vector<int16_t>{101, 202}));
    mixer.Play(once);  // over again while still under way
    EXPECT_EQ(Mixed(mixer, 3), (std::vector<int16_t>{301, 102, 203}));
    EXPECT_TRUE(mixer.IsPlaying(loopChannel));
    EXPECT_TRUE(mixer.AnyPlaying());

    // A one-shot ending exactly at a buffer's end stops there too.
    mixer.Remove(looped);
    EXPECT_EQ(Mixed(mixer, 2), (std::vector<int16_t>{4, 5}));
    EXPECT_FALSE(mixer.AnyPlaying());
}

// However many values a frame holds, a buffer of n frames is filled whole and not
// one value past it.
TEST(SoundMixer, FillsWholeFramesOfTheOutputsChannels) {
    for (const int outputs : {1, 2, 6}) {
        SCOPED_TRACE(outputs);
        SoundMixer mixer(outputs);
        std::vector<int16_t> sound;
        for (int i = 0; i < 3 * outputs; ++i) sound.push_back(int16_t(10 + i));
        if (outputs > 1) sound.push_back(99);  // a last partial frame, dropped
        mixer.Play(mixer.Add(sound, false));
        std::vector<int16_t> out(size_t(5 * outputs) + 1, 12345);
        mixer.Mix(out.data(), 4);
        for (int i = 0; i < 4 * outputs; ++i) EXPECT_EQ(out[size_t(i)], i < 3 * outputs ? 10 + i : 0) << i;
        EXPECT_EQ(out[size_t(4 * outputs)], 12345) << "written past the buffer";
    }
}

// A sound holds its channel while loaded: the lowest free one, at full volume; a
// removed sound's channel goes to the next sound, its id to none.
TEST(SoundMixer, ChannelsGoToLoadedSoundsAndBack) {
    SoundMixer mixer(1);
    const int a = mixer.Add({1000}, false);
    const int b = mixer.Add({1000}, false);
    const int c = mixer.Add({1000}, false);
    EXPECT_EQ(mixer.Play(a), 0);
    EXPECT_EQ(mixer.Play(b), 1);
    EXPECT_EQ(mixer.Play(c), 2);
    mixer.SetVolume(1, 50);
    mixer.Remove(b);
    EXPECT_FALSE(mixer.IsPlaying(1));
    EXPECT_EQ(mixer.Play(b), -1);
    EXPECT_EQ(Mixed(mixer, 1), std::vector<int16_t>{2000});

    const int d = mixer.Add({1000}, false);
    EXPECT_NE(d, b);
    EXPECT_EQ(mixer.Play(d), 1);
    EXPECT_EQ(Mixed(mixer, 1), std::vector<int16_t>{1000});  // at full volume, not b's half

    // Channels and ids that name nothing are left alone.
    for (const int none : {-1, 3, 100}) {
        mixer.SetVolume(none, 0);
        EXPECT_FALSE(mixer.IsPlaying(none)) << none;
    }
    for (const int none : {0, -1, 99}) EXPECT_EQ(mixer.Play(none), -1) << none;
    mixer.Remove(99);
    mixer.Play(a);
    EXPECT_EQ(Mixed(mixer, 1), std::vector<int16_t>{1000});

    // A sound with not one whole frame has nothing to play, looped or not.
    SoundMixer stereo(2);
    for (const bool loop : {false, true}) EXPECT_EQ(stereo.Play(stereo.Add({7}, loop)), -1) << loop;
    EXPECT_EQ(Mixed(stereo, 1), (std::vector<int16_t>{0, 0}));

    mixer.RemoveAll();
    EXPECT_FALSE(mixer.AnyPlaying());
    EXPECT_EQ(mixer.Play(a), -1);
    EXPECT_EQ(mixer.Play(mixer.Add({5}, false)), 0);
}

}  // namespace
