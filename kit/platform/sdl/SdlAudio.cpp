// The game's sound output on SDL2_mixer: one mixer channel per loaded sample, so a
// sample has at most one playback and playing it again restarts it. After a quiet
// second the device rests, so that an idle game mixes and feeds no silence, and it
// wakes at the next play. Resting is a pause with the device's lock held: a paused
// device's thread would still write silence and wait for every buffer, and while the
// lock is held it waits on the lock instead, asleep (see Rest). Not closing: closing waits for the
// sound server to drain the stream (1.7 s on a PulseAudio sink here), and the next
// sound would wait for that.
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
#include <vector>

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
    // The device the mixer opened, which it does not name: 0 when it could not be told
    // for sure, and then the device never rests.
    SDL_AudioDeviceID device = 0;
    bool resting = false;     // paused for quiet
    bool restLocked = false;  // and its lock held by the main thread meanwhile
    bool quiet = false;    // nothing played at the last look
    Uint32 quietSinceMs = 0;
    std::vector<LoadedSample> samples;  // id = index + 1
    std::vector<bool> channelTaken;     // one entry per allocated mixer channel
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

// The mixer's device: the one device of this program that is playing right after the
// mixer opened it (the mixer starts it at once). None, or more than one, gives 0.
SDL_AudioDeviceID FindMixerDevice() {
    constexpr SDL_AudioDeviceID kHighestIdLooked = 16;
    SDL_AudioDeviceID found = 0;
    for (SDL_AudioDeviceID id = 1; id <= kHighestIdLooked; ++id) {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) {
            if (found != 0) {
                return 0;
            }
            found = id;
        }
    }
    return found;
}

// Both on the main thread: the lock is the thread's that took it. The pause keeps
// drivers that call the mixer from a thread of their own, without that lock while
// paused, feeding silence rather than waiting. A card driven straight through ALSA
// is only paused: starved that long it underruns, and the library reports each
// underrun on stderr at the next sound.
void Rest() {
    SDL_PauseAudioDevice(mixer.device, 1);
    const char* driver = SDL_GetCurrentAudioDriver();
    mixer.restLocked = !driver || std::strcmp(driver, "alsa") != 0;
    if (mixer.restLocked) {
        SDL_LockAudioDevice(mixer.device);
    }
    mixer.resting = true;
}

void Wake() {
    if (mixer.resting) {
        if (mixer.restLocked) {
            SDL_UnlockAudioDevice(mixer.device);
        }
        SDL_PauseAudioDevice(mixer.device, 0);
        mixer.resting = false;
    }
    mixer.quiet = false;
}

}  // namespace

namespace SdlAudio {

void RestWhenQuiet() {
    if (!mixer.open || mixer.resting || mixer.device == 0) {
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
        Rest();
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
    mixer.device = FindMixerDevice();
    mixer.open = true;
    mixer.resting = false;
    mixer.quiet = false;
    return true;
}

void AudioClose() {
    if (!mixer.open) {
        return;
    }
    Wake();  // the device's thread must run to its end for the close
    Mix_HaltChannel(-1);
    for (LoadedSample& sample : mixer.samples) {
        if (sample.chunk) {
            Mix_FreeChunk(sample.chunk);
        }
    }
    mixer.samples.clear();
    mixer.channelTaken.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixer.open = false;
    mixer.device = 0;
    mixer.resting = false;
}

int SampleLoad(const char* path, bool looped) {
    if (!mixer.open || !path) {
        return 0;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (!chunk) {
        return 0;
    }
    // A sound converted to the device's format is left in the buffer the conversion
    // worked in, twice its size here (mono to stereo goes by way of floats): keep only
    // what it plays.
    if (chunk->allocated && chunk->alen > 0) {
        if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen)) {
            chunk->abuf = static_cast<Uint8*>(fitted);
        }
    }
    auto freeChannel = std::find(mixer.channelTaken.begin(), mixer.channelTaken.end(), false);
    int channel = static_cast<int>(freeChannel - mixer.channelTaken.begin());
    if (freeChannel == mixer.channelTaken.end()) {
        mixer.channelTaken.push_back(true);
        Mix_AllocateChannels(static_cast<int>(mixer.channelTaken.size()));
    } else {
        *freeChannel = true;
    }
    Mix_Volume(channel, MIX_MAX_VOLUME);
    mixer.samples.push_back({chunk, looped, channel});
    return static_cast<int>(mixer.samples.size());
}

void SampleFree(int sample) {
    LoadedSample* found = SampleOf(sample);
    if (!found) {
        return;
    }
    Mix_HaltChannel(found->channel);
    Mix_FreeChunk(found->chunk);
    mixer.channelTaken[static_cast<size_t>(found->channel)] = false;
    *found = {};
}

int SamplePlay(int sample) {
    LoadedSample* found = SampleOf(sample);
    if (!found) {
        return -1;
    }
    Wake();
    // On its own channel a new play replaces the one still sounding.
    return Mix_PlayChannel(found->channel, found->chunk, found->looped ? -1 : 0);
}

bool ChannelIsPlaying(int channel) { return IsOurChannel(channel) && Mix_Playing(channel) != 0; }

void ChannelSetVolume(int channel, int volume) {
    // Channel -1 names no playback here, while the mixer would take it as every channel.
    if (!IsOurChannel(channel)) {
        return;
    }
    int clamped = std::clamp(volume, 0, kMaxKitVolume);
    Mix_Volume(channel, clamped * MIX_MAX_VOLUME / kMaxKitVolume);
}

}  // namespace Platform
