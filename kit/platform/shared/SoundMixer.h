// The loaded sounds mixed in software into the buffers a sound device asks for, for
// the platforms whose device takes plain samples. Each sound has a channel of its own
// while it is loaded, so it has at most one playback and playing it again restarts it.
// Not locked: the platform calls it under the lock its device mixes under.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SoundMixer {
public:
    static constexpr int kMaxVolume = 100;

    SoundMixer() = default;  // stereo
    explicit SoundMixer(int outputChannels);
    int OutputChannels() const { return outputChannels_; }

    // A sound already in the device's format: 16-bit values, outputChannels to a frame
    // (a last partial frame is dropped). It takes the lowest channel no loaded sound
    // holds, at full volume. Returns its id, counting from 1; ids are not reused
    // before RemoveAll.
    int Add(std::vector<int16_t> values, bool looped);
    // Stops and forgets the sound; its channel goes to the next sound added.
    void Remove(int sound);
    void RemoveAll();

    // Starts the sound from its first frame at the next buffer mixed, replacing its
    // playback still under way. Returns its channel, or -1 for no such sound or one
    // with nothing to play.
    int Play(int sound);
    // A channel plays until its sound's last frame has been mixed (a looped one, on).
    bool IsPlaying(int channel) const;
    bool AnyPlaying() const;
    // 0 to 100, clamped; kept by the channel for its later playbacks. A channel that
    // holds no sound is left alone.
    void SetVolume(int channel, int volume);

    // Fills frames frames: every playing channel in channel order, each sample scaled
    // by the channel's volume as a level of 128 and added with saturation in turn.
    void Mix(int16_t* out, size_t frames);

private:
    static constexpr int kFullLevel = 128;
    struct Sound {
        std::vector<int16_t> values;
        bool looped = false;
        int channel = -1;  // -1 once removed
    };
    struct Channel {
        int sound = 0;  // 0: free
        bool playing = false;
        size_t position = 0;  // in values
        int level = kFullLevel;
    };
    Channel* Held(int channel);
    const Channel* Held(int channel) const;

    int outputChannels_ = 2;
    std::vector<Sound> sounds_;  // id = index + 1
    std::vector<Channel> channels_;
};
