// The game's sound output on Windows: the loaded samples mixed in software into a
// few waveOut buffers that a thread of ours keeps queued while anything plays. One
// playback per sample, so playing a sample again restarts it; a device that cannot
// be opened leaves the game silent. With nothing to play the output rests, paused,
// and the thread sleeps until the next play: mixing silence would keep the thread,
// the device (and under Wine its server) waking forty times a second.
#include "kit/platform/Platform.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "kit/platform/shared/WavFile.h"

namespace {

constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms at 44100 Hz
constexpr int kBufferCount = 4;
constexpr DWORD kWakeSliceMs = 20;
constexpr int kMaxKitVolume = 100;

struct LoadedSample {
    std::vector<int16_t> frames;  // interleaved stereo at the device's rate
    bool looped = false;
    bool playing = false;
    size_t position = 0;  // in frames
    int volume = kMaxKitVolume;
};

struct Mixer {
    bool open = false;
    int frequency = 0;
    HWAVEOUT device = nullptr;
    HANDLE bufferDone = nullptr;  // set by the device each time a buffer has played
    HANDLE wake = nullptr;        // set by a play (and by closing) for a resting feeder
    WAVEHDR headers[kBufferCount] = {};
    std::vector<int16_t> buffers[kBufferCount];
    std::thread feeder;
    std::atomic<bool> stopping{false};
    std::mutex lock;                                     // guards samples against the feeder
    std::vector<std::unique_ptr<LoadedSample>> samples;  // id = index + 1; null once freed
};
Mixer mixer;

LoadedSample* SampleOf(int sample) {
    if (sample <= 0 || size_t(sample) > mixer.samples.size()) return nullptr;
    return mixer.samples[size_t(sample) - 1].get();
}

// Mixes every playing sample into the buffer; called with the lock held.
void MixInto(std::vector<int16_t>& buffer) {
    std::vector<int32_t> sum(buffer.size(), 0);
    for (auto& sample : mixer.samples) {
        if (!sample || !sample->playing) continue;
        const size_t frameCount = sample->frames.size() / kOutputChannels;
        for (size_t frame = 0; frame < size_t(kBufferFrames) && sample->playing; ++frame) {
            if (sample->position >= frameCount) {
                if (sample->looped && frameCount > 0) {
                    sample->position = 0;
                } else {
                    sample->playing = false;
                    break;
                }
            }
            for (int side = 0; side < kOutputChannels; ++side)
                sum[frame * kOutputChannels + side] +=
                    sample->frames[sample->position * kOutputChannels + side] * sample->volume / kMaxKitVolume;
            ++sample->position;
        }
        if (sample->position >= frameCount && !sample->looped) sample->playing = false;
    }
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = int16_t(std::clamp(sum[i], -32768, 32767));
}

bool AnyPlaying() {
    return std::any_of(mixer.samples.begin(), mixer.samples.end(),
                       [](const std::unique_ptr<LoadedSample>& sample) { return sample && sample->playing; });
}

// Mixes buffer index and queues it; false, queuing nothing, when nothing plays.
bool QueueIfPlaying(int index) {
    {
        std::lock_guard<std::mutex> guard(mixer.lock);
        if (!AnyPlaying()) return false;
        MixInto(mixer.buffers[index]);
    }
    waveOutWrite(mixer.device, &mixer.headers[index], sizeof(WAVEHDR));
    return true;
}

void Feed() {
    bool queued[kBufferCount] = {};
    bool paused = false;
    const HANDLE events[] = {mixer.bufferDone, mixer.wake};
    while (!mixer.stopping) {
        bool anyQueued = false;
        for (int i = 0; i < kBufferCount; ++i) {
            if (queued[i] && (mixer.headers[i].dwFlags & WHDR_DONE)) queued[i] = false;
            if (!queued[i]) queued[i] = QueueIfPlaying(i);
            anyQueued = anyQueued || queued[i];
        }
        if (anyQueued && paused) {
            waveOutRestart(mixer.device);
            paused = false;
        } else if (!anyQueued && !paused) {
            waveOutPause(mixer.device);
            paused = true;
        }
        WaitForMultipleObjects(2, events, FALSE, anyQueued ? kWakeSliceMs : INFINITE);
    }
}

}  // namespace

namespace Platform {

void AudioPrepare(int) {}

bool AudioOpen(int frequency) {
    if (mixer.open) return true;
    if (frequency <= 0) return false;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = kOutputChannels;
    format.nSamplesPerSec = DWORD(frequency);
    format.wBitsPerSample = 16;
    format.nBlockAlign = WORD(format.nChannels * format.wBitsPerSample / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    mixer.bufferDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    mixer.wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!mixer.bufferDone || !mixer.wake) {
        if (mixer.bufferDone) CloseHandle(mixer.bufferDone);
        if (mixer.wake) CloseHandle(mixer.wake);
        mixer.bufferDone = mixer.wake = nullptr;
        return false;
    }
    if (waveOutOpen(&mixer.device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(mixer.bufferDone), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        CloseHandle(mixer.bufferDone);
        CloseHandle(mixer.wake);
        mixer.bufferDone = mixer.wake = nullptr;
        mixer.device = nullptr;
        return false;  // the game goes on silent
    }
    for (int i = 0; i < kBufferCount; ++i) {
        mixer.buffers[i].assign(size_t(kBufferFrames) * kOutputChannels, 0);
        mixer.headers[i] = {};
        mixer.headers[i].lpData = reinterpret_cast<LPSTR>(mixer.buffers[i].data());
        mixer.headers[i].dwBufferLength = DWORD(mixer.buffers[i].size() * sizeof(int16_t));
        waveOutPrepareHeader(mixer.device, &mixer.headers[i], sizeof(WAVEHDR));
    }
    mixer.frequency = frequency;
    mixer.stopping = false;
    mixer.open = true;
    mixer.feeder = std::thread(Feed);
    return true;
}

void AudioClose() {
    if (!mixer.open) return;
    mixer.stopping = true;
    SetEvent(mixer.wake);
    mixer.feeder.join();
    waveOutReset(mixer.device);  // hands every queued buffer back
    for (WAVEHDR& header : mixer.headers) waveOutUnprepareHeader(mixer.device, &header, sizeof(WAVEHDR));
    waveOutClose(mixer.device);
    CloseHandle(mixer.bufferDone);
    CloseHandle(mixer.wake);
    mixer.device = nullptr;
    mixer.bufferDone = mixer.wake = nullptr;
    mixer.samples.clear();
    mixer.open = false;
}

int SampleLoad(const char* path, bool looped) {
    if (!mixer.open || !path) return 0;
    auto sample = std::make_unique<LoadedSample>();
    if (!WavFile::DecodeFile(path, mixer.frequency, sample->frames)) return 0;
    sample->looped = looped;
    std::lock_guard<std::mutex> guard(mixer.lock);
    mixer.samples.push_back(std::move(sample));
    return int(mixer.samples.size());
}

void SampleFree(int sample) {
    std::lock_guard<std::mutex> guard(mixer.lock);
    if (SampleOf(sample)) mixer.samples[size_t(sample) - 1].reset();
}

int SamplePlay(int sample) {
    std::lock_guard<std::mutex> guard(mixer.lock);
    LoadedSample* found = SampleOf(sample);
    if (!found) return -1;
    found->position = 0;  // a new play replaces the one still sounding
    found->playing = true;
    SetEvent(mixer.wake);
    return sample - 1;  // each sample plays on its own channel
}

bool ChannelIsPlaying(int channel) {
    std::lock_guard<std::mutex> guard(mixer.lock);
    LoadedSample* found = SampleOf(channel + 1);
    return found && found->playing;
}

void ChannelSetVolume(int channel, int volume) {
    std::lock_guard<std::mutex> guard(mixer.lock);
    if (LoadedSample* found = SampleOf(channel + 1)) found->volume = std::clamp(volume, 0, kMaxKitVolume);
}

}  // namespace Platform
