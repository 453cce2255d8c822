// The game's sound output on SDL's own audio device, mixed by the kit's software
// mixer in the device's callback: one channel per loaded sample, so a sample has at
// most one playback and playing it again restarts it. After a quiet second the device
// rests, so that an idle game mixes and feeds no silence, and it wakes at the next
// play. Resting is a pause with the device's lock held: a paused device's thread would
// still write silence and wait for every buffer, and while the lock is held it waits
// on the lock instead, asleep (see Rest). Not closing: closing waits for the sound
// server to drain the stream (1.7 s on a PulseAudio sink here), and the next sound
// would wait for that.
#include "kit/platform/Platform.h"
#include "kit/platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "kit/platform/shared/SoundMixer.h"

namespace {

constexpr int kOutputChannels = 2;
constexpr Uint16 kBufferFrames = 1024;  // about 23 ms at 44100 Hz
constexpr Uint32 kRestAfterQuietMs = 1000;

struct Output {
    bool open = false;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};  // as the device took it
    bool resting = false;     // paused for quiet
    bool restLocked = false;  // and its lock held by the main thread meanwhile
    bool quiet = false;       // nothing played at the last look
    Uint32 quietSinceMs = 0;
    SoundMixer mixer;  // touched only under the device's lock once the device is open
};
Output output;

// Held while the mixer is touched: the device's thread mixes under the same lock.
class DeviceLock {
public:
    DeviceLock() { SDL_LockAudioDevice(output.device); }
    ~DeviceLock() { SDL_UnlockAudioDevice(output.device); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
};

void SDLCALL MixBuffer(void*, Uint8* stream, int length) {
    const size_t frameBytes = sizeof(int16_t) * size_t(output.mixer.OutputChannels());
    output.mixer.Mix(reinterpret_cast<int16_t*>(stream), size_t(length) / frameBytes);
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

// The device as it opened: 16-bit samples, the channels and rate it chose.
struct OpenedDevice {
    SDL_AudioDeviceID id = 0;
    SDL_AudioSpec spec{};
};

// With the audio subsystem started. Safe off the main thread: it starts no subsystem.
// The device plays (silence) from the start, until it first rests.
OpenedDevice OpenDevice(int frequency) {
    QuietStderr quiet;
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = MixBuffer;
    OpenedDevice opened;
    // The sounds are converted to the device's rate and channels as they load; the
    // buffer's length stays, and with it how soon a sound is heard.
    opened.id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &opened.spec,
                                    SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (opened.id != 0) {
        SDL_PauseAudioDevice(opened.id, 0);
    }
    return opened;
}

// A device being opened in the background (AudioPrepare).
struct PendingOpen {
    std::thread worker;
    int frequency = 0;
    OpenedDevice opened;  // written by the worker, read after the join
    // A program that ends before its first sample still waits for the worker.
    ~PendingOpen() {
        if (worker.joinable()) {
            worker.join();
        }
    }
};
PendingOpen pending;

OpenedDevice Open(int frequency) {
    if (pending.worker.joinable()) {
        pending.worker.join();
        OpenedDevice opened = pending.opened;
        if (opened.id != 0 && pending.frequency != frequency) {
            SDL_CloseAudioDevice(opened.id);
            opened = OpenDevice(frequency);
        }
        if (opened.id == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        return opened;
    }
    if (!StartAudioSubsystem()) {
        return {};
    }
    const OpenedDevice opened = OpenDevice(frequency);
    if (opened.id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return opened;
}

// A WAVE file in the device's format, converted by SDL as the device's own sounds
// are: the same samples, rate and channels whatever the file holds.
bool LoadConverted(const char* path, std::vector<int16_t>& values) {
    SDL_AudioSpec file{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path, &file, &bytes, &length)) {
        return false;
    }
    SDL_AudioCVT convert{};
    const int steps = SDL_BuildAudioCVT(&convert, file.format, file.channels, file.freq, AUDIO_S16SYS,
                                        output.spec.channels, output.spec.freq);
    const int fileFrameBytes = SDL_AUDIO_BITSIZE(file.format) / 8 * file.channels;
    if (steps < 0 || fileFrameBytes <= 0) {
        SDL_FreeWAV(bytes);
        return false;
    }
    convert.len = int(length - length % Uint32(fileFrameBytes));
    // The conversion works in place, in a buffer len_mult times the file's samples.
    std::vector<Uint8> work(size_t(convert.len) * size_t(convert.len_mult));
    std::memcpy(work.data(), bytes, size_t(convert.len));
    SDL_FreeWAV(bytes);
    size_t converted = size_t(convert.len);
    if (steps > 0) {
        convert.buf = work.data();
        if (SDL_ConvertAudio(&convert) != 0) {
            return false;
        }
        converted = size_t(convert.len_cvt);
    }
    values.resize(converted / sizeof(int16_t));
    std::memcpy(values.data(), work.data(), values.size() * sizeof(int16_t));
    return true;
}

// Both on the main thread: the lock is the thread's that took it. The pause keeps
// drivers that call the mixer from a thread of their own, without that lock while
// paused, feeding silence rather than waiting. A card driven straight through ALSA
// is only paused: starved that long it underruns, and the library reports each
// underrun on stderr at the next sound.
void Rest() {
    SDL_PauseAudioDevice(output.device, 1);
    const char* driver = SDL_GetCurrentAudioDriver();
    output.restLocked = !driver || std::strcmp(driver, "alsa") != 0;
    if (output.restLocked) {
        SDL_LockAudioDevice(output.device);
    }
    output.resting = true;
}

void Wake() {
    if (output.resting) {
        if (output.restLocked) {
            SDL_UnlockAudioDevice(output.device);
        }
        SDL_PauseAudioDevice(output.device, 0);
        output.resting = false;
    }
    output.quiet = false;
}

}  // namespace

namespace SdlAudio {

void RestWhenQuiet() {
    if (!output.open || output.resting) {
        return;
    }
    bool playing = false;
    {
        DeviceLock lock;
        playing = output.mixer.AnyPlaying();
    }
    if (playing) {
        output.quiet = false;
        return;
    }
    const Uint32 now = SDL_GetTicks();
    if (!output.quiet) {
        output.quiet = true;
        output.quietSinceMs = now;
    } else if (now - output.quietSinceMs >= kRestAfterQuietMs) {
        Rest();
    }
}

bool IsResting() { return output.resting; }

bool QueryOutput(OutputSpec& spec) {
    if (!output.open) {
        return false;
    }
    spec.frequency = output.spec.freq;
    spec.channels = output.spec.channels;
    spec.bufferFrames = output.spec.samples;
    return true;
}

void HoldOutput(bool held) {
    if (!output.open) {
        return;
    }
    if (held) {
        SDL_LockAudioDevice(output.device);
    } else {
        SDL_UnlockAudioDevice(output.device);
    }
}

}  // namespace SdlAudio

namespace Platform {

void AudioPrepare(int frequency) {
    if (output.open || pending.worker.joinable()) {
        return;
    }
    // Subsystems start on this thread only; the worker just opens the device.
    if (!StartAudioSubsystem()) {
        return;  // the first sample tries again
    }
    pending.frequency = frequency;
    pending.opened = {};
    pending.worker = std::thread([frequency] { pending.opened = OpenDevice(frequency); });
}

bool AudioOpen(int frequency) {
    if (output.open) {
        return true;
    }
    const OpenedDevice opened = Open(frequency);
    if (opened.id == 0) {
        // The game goes on silent, and says so once.
        if (DebugOutputWanted()) {
            std::fprintf(stderr, "zirp: no sound device could be opened (%s); the game is silent\n", SDL_GetError());
        } else {
            std::fprintf(stderr, "zirp: no sound device could be opened; the game is silent\n");
        }
        return false;
    }
    output.device = opened.id;
    {
        // The device's thread already mixes: the mixer changes under its lock.
        DeviceLock lock;
        output.spec = opened.spec;
        output.mixer = SoundMixer(opened.spec.channels);
    }
    output.open = true;
    output.resting = false;
    output.quiet = false;
    return true;
}

void AudioClose() {
    if (!output.open) {
        return;
    }
    Wake();  // the device's thread must run to its end for the close
    SDL_CloseAudioDevice(output.device);
    output.mixer.RemoveAll();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    output = Output{};
}

int SampleLoad(const char* path, bool looped) {
    if (!output.open || !path) {
        return 0;
    }
    std::vector<int16_t> values;
    if (!LoadConverted(path, values)) {
        return 0;
    }
    DeviceLock lock;
    return output.mixer.Add(std::move(values), looped);
}

void SampleFree(int sample) {
    if (!output.open) {
        return;
    }
    DeviceLock lock;
    output.mixer.Remove(sample);
}

int SamplePlay(int sample) {
    if (!output.open) {
        return -1;
    }
    int channel = -1;
    {
        DeviceLock lock;
        channel = output.mixer.Play(sample);
    }
    if (channel >= 0) {
        Wake();
    }
    return channel;
}

bool ChannelIsPlaying(int channel) {
    if (!output.open) {
        return false;
    }
    DeviceLock lock;
    return output.mixer.IsPlaying(channel);
}

void ChannelSetVolume(int channel, int volume) {
    if (!output.open) {
        return;
    }
    // Channel -1 names no playback, and the mixer leaves it alone.
    DeviceLock lock;
    output.mixer.SetVolume(channel, volume);
}

}  // namespace Platform
