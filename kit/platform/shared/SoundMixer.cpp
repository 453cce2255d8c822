// The software mixer of the desktop platforms.
#include "kit/platform/shared/SoundMixer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// One channel's stretch of samples added in, each addition saturated on its own as a
// device's mixer does, so the order of the channels shows where the sum clips.
void AddScaled(int16_t* out, const int16_t* in, size_t count, int level) {
    for (size_t i = 0; i < count; ++i) {
        // At level 64, a sample of 20000 adds 10000. On top of 30000 that clips to 32767, and a
        // later channel's -10000 then leaves 22767, not 30000.
        const int sum = out[i] + in[i] * level / 128;
        out[i] = int16_t(std::clamp(sum, -32768, 32767));
    }
}

}  // namespace

// At least 1, since Add takes a remainder by this count.
SoundMixer::SoundMixer(int outputChannels) : outputChannels_(std::max(outputChannels, 1)) {}

int SoundMixer::Add(std::vector<int16_t> values, bool looped) {
    // Seven values in stereo become six. Whole frames keep left and right from swapping when a
    // loop wraps.
    values.resize(values.size() - values.size() % size_t(outputChannels_));
    auto free = std::find_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.sound == 0; });
    if (free == channels_.end()) free = channels_.insert(channels_.end(), Channel{});
    sounds_.push_back({std::move(values), looped, int(free - channels_.begin())});
    *free = Channel{};
    free->sound = int(sounds_.size());
    return free->sound;
}

void SoundMixer::Remove(int sound) {
    if (sound <= 0 || size_t(sound) > sounds_.size()) return;
    Sound& found = sounds_[size_t(sound) - 1];
    if (found.channel < 0) return;
    channels_[size_t(found.channel)] = Channel{};
    // The emptied entry stays in the list, so later ids still match their index. Its channel of -1
    // turns away a second Remove or a Play.
    found = Sound{};
}

// Both lists go together, since each holds indices into the other.
void SoundMixer::RemoveAll() {
    sounds_.clear();
    channels_.clear();
}

int SoundMixer::Play(int sound) {
    if (sound <= 0 || size_t(sound) > sounds_.size()) return -1;
    const Sound& found = sounds_[size_t(sound) - 1];
    // An empty looped sound would keep Mix in its inner loop for ever, as no pass would advance.
    if (found.channel < 0 || found.values.empty()) return -1;
    Channel& channel = channels_[size_t(found.channel)];
    channel.playing = true;
    channel.position = 0;
    return found.channel;
}

// The pointer holds only until Add grows the channel list or RemoveAll clears it.
SoundMixer::Channel* SoundMixer::Held(int channel) {
    if (channel < 0 || size_t(channel) >= channels_.size() || channels_[size_t(channel)].sound == 0) return nullptr;
    return &channels_[size_t(channel)];
}

const SoundMixer::Channel* SoundMixer::Held(int channel) const {
    return const_cast<SoundMixer*>(this)->Held(channel);
}

bool SoundMixer::IsPlaying(int channel) const {
    const Channel* found = Held(channel);
    return found && found->playing;
}

bool SoundMixer::AnyPlaying() const {
    return std::any_of(channels_.begin(), channels_.end(), [](const Channel& c) { return c.playing; });
}

void SoundMixer::SetVolume(int channel, int volume) {
    // Whole-number division rounds down: 50 gives level 64, 99 gives 126.
    if (Channel* found = Held(channel)) found->level = std::clamp(volume, 0, kMaxVolume) * kFullLevel / kMaxVolume;
}

void SoundMixer::Mix(int16_t* out, size_t frames) {
    const size_t total = frames * size_t(outputChannels_);
    std::memset(out, 0, total * sizeof *out);
    for (Channel& channel : channels_) {
        if (!channel.playing) continue;
        // Only Play sets playing, and only on a channel with a sound, so the id here is at least
        // 1.
        const Sound& sound = sounds_[size_t(channel.sound) - 1];
        // A looped sound shorter than the buffer goes round more than once.
        for (size_t done = 0; done < total && channel.playing;) {
            // A looped sound of 6 values fills a total of 16 as 6, 6 and 4, and the next buffer
            // goes on from position 4.
            const size_t count = std::min(sound.values.size() - channel.position, total - done);
            AddScaled(out + done, sound.values.data() + channel.position, count, channel.level);
            done += count;
            channel.position += count;
            if (channel.position == sound.values.size()) {
                channel.position = 0;
                // A sound that ends here leaves the rest of the buffer to the other channels, or
                // to the zeros set above.
                channel.playing = sound.looped;
            }
        }
    }
}
