// The game's sound output on SDL2_mixer: one mixer channel per loaded sample, so a
// sample has at most one playback and playing it again restarts it. After a quiet
// second the device is closed (SDL's audio thread would otherwise wake for every
// buffer of silence) and opened again, in the very format, at the next load or play.
#include "kit/platform/Platform.h"
#include "kit/platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

constexpr int kOutputChannels = 2;
constexpr int kMixChunkFrames = 1024;
constexpr int kMaxKitVolume = 100;
constexpr Uint32 kRestAfterQuietMs = 1000;

struct LoadedSample {
    Mix_Chunk* chunk = nullptr;  // null once freed
    bool looped = false;
    int channel = -1;
};

struct Mixer {
    bool open = false;
    // Open for the kit, with the device closed or closing: until it is woken no mixer
    // call is made but freeing a chunk, once the closing finished.
    bool resting = false;
    bool quiet = false;  // nothing played at the last look
    Uint32 quietSinceMs = 0;
    int frequency = 0, channels = 0;  // the device's format, kept for waking it
    Uint16 format = 0;
    // Closing waits for SDL's audio thread to drain (some 50 ms): a thread of its own
    // does it, and every later mixer call waits for it first.
    std::thread closer;
    std::vector<LoadedSample> samples;  // id = index + 1
    std::vector<bool> channelTaken;     // one entry per allocated mixer channel
    std::vector<int> channelVolume;     // the mixer's scale, put back on waking
    // A program that ends while the device closes still waits for the closing.
    ~Mixer() {
        if (closer.joinable()) {
            closer.join();
        }
    }
};
Mixer mixer;

LoadedSample* SampleOf(int sample) {
    if (sample <= 0 || static_cast<size_t>(sample) > mixer.samples.size()) {
        return nullptr;
    }
    LoadedSample& found = mixer.samples[static_cast<size_t>(sample) - 1];
    return found.chunk ? &found : nullptr;
}

bool IsOurChannel(int channel) {
    return mixer.open && channel >= 0 && static_cast<size_t>(channel) < mixer.channelTaken.size();
}

int MixerChannelCount() { return static_cast<int>(mixer.channelTaken.size()); }

bool DebugOutputWanted() {
    const char* debug = std::getenv("ZIRP_DEBUG");
    return debug && std::strcmp(debug, "1") == 0;
}

// The sound libraries report a machine without a sound card in many lines of their own
// on stderr; they say nothing the player can act on, so they go to /dev/null unless
// ZIRP_DEBUG=1 asks for them.
class QuietStderr {
public:
    QuietStderr() {
        if (DebugOutputWanted()) {
            return;
        }
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) {
            return;
        }
        std::fflush(stderr);
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved_ >= 0) {
            dup2(null, STDERR_FILENO);
        }
        close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) {
            return;
        }
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

bool StartAudioSubsystem() {
    QuietStderr quiet;
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

// With the audio subsystem started. Safe off the main thread: it starts no subsystem.
bool OpenDevice(int frequency) {
    QuietStderr quiet;
    return Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, kOutputChannels, kMixChunkFrames) == 0;
}

// A device being opened in the background (AudioPrepare).
struct PendingOpen {
    std::thread worker;
    int frequency = 0;
    bool opened = false;  // written by the worker, read after the join
    // A program that ends before its first sample still waits for the worker.
    ~PendingOpen() {
        if (worker.joinable()) {
            worker.join();
        }
    }
};
PendingOpen pending;

bool OpenMixer(int frequency) {
    if (pending.worker.joinable()) {
        pending.worker.join();
        bool opened = pending.opened;
        if (opened && pending.frequency != frequency) {
            Mix_CloseAudio();
            opened = OpenDevice(frequency);
        }
        if (!opened) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        return opened;
    }
    if (!StartAudioSubsystem()) {
        return false;
    }
    if (!OpenDevice(frequency)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// After this the mixer is closed for good, and free to be called again.
void FinishClosing() {
    if (mixer.closer.joinable()) {
        mixer.closer.join();
    }
}

// Opens the closed device again, in the format the chunks were made for, with the
// channels and volumes it had; false (and still resting) when it cannot.
bool Wake() {
    if (!mixer.resting) {
        return true;
    }
    FinishClosing();
    QuietStderr quiet;
    if (Mix_OpenAudioDevice(mixer.frequency, mixer.format, mixer.channels, kMixChunkFrames, nullptr, 0) != 0) {
        return false;
    }
    Mix_AllocateChannels(MixerChannelCount());
    for (int channel = 0; channel < MixerChannelCount(); ++channel) {
        Mix_Volume(channel, mixer.channelVolume[static_cast<size_t>(channel)]);
    }
    mixer.resting = false;
    mixer.quiet = false;
    return true;
}

}  // namespace

namespace SdlAudio {

void RestWhenQuiet() {
    if (!mixer.open || mixer.resting) {
        return;
    }
    if (Mix_Playing(-1) > 0) {
        mixer.quiet = false;
        return;
    }
    const Uint32 now = SDL_GetTicks();
    if (!mixer.quiet) {
        mixer.quiet = true;
        mixer.quietSinceMs = now;
    } else if (now - mixer.quietSinceMs >= kRestAfterQuietMs) {
        mixer.closer = std::thread(Mix_CloseAudio);
        mixer.resting = true;
    }
}

bool IsResting() { return mixer.resting; }

}  // namespace SdlAudio

namespace Platform {

void AudioPrepare(int frequency) {
    if (mixer.open || pending.worker.joinable()) {
        return;
    }
    // Subsystems start on this thread only; the worker just opens the device.
    if (!StartAudioSubsystem()) {
        return;  // the first sample tries again
    }
    pending.frequency = frequency;
    pending.opened = false;
    pending.worker = std::thread([frequency] { pending.opened = OpenDevice(frequency); });
}

bool AudioOpen(int frequency) {
    if (mixer.open) {
        return true;
    }
    if (!OpenMixer(frequency)) {
        // The game goes on silent, and says so once.
        if (DebugOutputWanted()) {
            std::fprintf(stderr, "zirp: no sound device could be opened (%s); the game is silent\n", SDL_GetError());
        } else {
            std::fprintf(stderr, "zirp: no sound device could be opened; the game is silent\n");
        }
        return false;
    }
    Mix_AllocateChannels(0);  // channels come one per sample as they load
    mixer.channelTaken.clear();
    mixer.channelVolume.clear();
    Mix_QuerySpec(&mixer.frequency, &mixer.format, &mixer.channels);
    mixer.open = true;
    mixer.resting = false;
    mixer.quiet = false;
    return true;
}

void AudioClose() {
    if (!mixer.open) {
        return;
    }
    if (mixer.resting) {
        FinishClosing();
    } else {
        Mix_HaltChannel(-1);
    }
    for (LoadedSample& sample : mixer.samples) {
        if (sample.chunk) {
            Mix_FreeChunk(sample.chunk);
        }
    }
    mixer.samples.clear();
    mixer.channelTaken.clear();
    mixer.channelVolume.clear();
    if (!mixer.resting) {
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixer.open = false;
    mixer.resting = false;
}

int SampleLoad(const char* path, bool looped) {
    if (!mixer.open || !path || !Wake()) {
        return 0;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (!chunk) {
        return 0;
    }
    auto freeChannel = std::find(mixer.channelTaken.begin(), mixer.channelTaken.end(), false);
    int channel = static_cast<int>(freeChannel - mixer.channelTaken.begin());
    if (freeChannel == mixer.channelTaken.end()) {
        mixer.channelTaken.push_back(true);
        mixer.channelVolume.push_back(MIX_MAX_VOLUME);
        Mix_AllocateChannels(MixerChannelCount());
    } else {
        *freeChannel = true;
    }
    mixer.channelVolume[static_cast<size_t>(channel)] = MIX_MAX_VOLUME;
    Mix_Volume(channel, MIX_MAX_VOLUME);
    mixer.samples.push_back({chunk, looped, channel});
    return static_cast<int>(mixer.samples.size());
}

void SampleFree(int sample) {
    LoadedSample* found = SampleOf(sample);
    if (!found) {
        return;
    }
    if (mixer.resting) {
        FinishClosing();
    } else {
        Mix_HaltChannel(found->channel);
    }
    Mix_FreeChunk(found->chunk);  // no mixer channel holds it while the device rests
    mixer.channelTaken[static_cast<size_t>(found->channel)] = false;
    *found = {};
}

int SamplePlay(int sample) {
    LoadedSample* found = SampleOf(sample);
    if (!found || !Wake()) {
        return -1;
    }
    // On its own channel a new play replaces the one still sounding.
    return Mix_PlayChannel(found->channel, found->chunk, found->looped ? -1 : 0);
}

bool ChannelIsPlaying(int channel) { return IsOurChannel(channel) && !mixer.resting && Mix_Playing(channel) != 0; }

void ChannelSetVolume(int channel, int volume) {
    // Channel -1 names no playback here, while the mixer would take it as every channel.
    if (!IsOurChannel(channel)) {
        return;
    }
    int clamped = std::clamp(volume, 0, kMaxKitVolume);
    mixer.channelVolume[static_cast<size_t>(channel)] = clamped * MIX_MAX_VOLUME / kMaxKitVolume;
    if (!mixer.resting) {
        Mix_Volume(channel, mixer.channelVolume[static_cast<size_t>(channel)]);
    }
}

}  // namespace Platform
