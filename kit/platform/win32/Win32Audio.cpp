// The game's sound output on Windows: the loaded samples mixed by the kit's software
// mixer into a few waveOut buffers that a thread of ours keeps queued while anything
// plays. One playback per sample, so playing a sample again restarts it; a device that
// cannot be opened leaves the game silent. With nothing to play the output rests,
// paused, and the thread sleeps until the next play: mixing silence would keep the
// thread, the device (and under Wine its server) waking forty times a second.
#include "kit/platform/Platform.h"

#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "kit/platform/shared/SoundMixer.h"
#include "kit/platform/shared/WavFile.h"

namespace {

constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms at 44100 Hz
constexpr int kBufferCount = 4;
constexpr DWORD kWakeSliceMs = 20;

struct Output {
    bool open = false;
    int frequency = 0;
    HWAVEOUT device = nullptr;
    HANDLE bufferDone = nullptr;  // set by the device each time a buffer has played
    HANDLE wake = nullptr;        // set by a play (and by closing) for a resting feeder
    WAVEHDR headers[kBufferCount] = {};
    std::vector<int16_t> buffers[kBufferCount];
    std::thread feeder;
    std::atomic<bool> stopping{false};
    std::mutex lock;  // guards the mixer against the feeder
    SoundMixer mixer{kOutputChannels};
};
Output output;

// Mixes buffer index and queues it; false, queuing nothing, when nothing plays.
bool QueueIfPlaying(int index) {
    {
        std::lock_guard<std::mutex> guard(output.lock);
        if (!output.mixer.AnyPlaying()) return false;
        output.mixer.Mix(output.buffers[index].data(), kBufferFrames);
    }
    waveOutWrite(output.device, &output.headers[index], sizeof(WAVEHDR));
    return true;
}

void Feed() {
    bool queued[kBufferCount] = {};
    bool paused = false;
    const HANDLE events[] = {output.bufferDone, output.wake};
    while (!output.stopping) {
        bool anyQueued = false;
        for (int i = 0; i < kBufferCount; ++i) {
            if (queued[i] && (output.headers[i].dwFlags & WHDR_DONE)) queued[i] = false;
            if (!queued[i]) queued[i] = QueueIfPlaying(i);
            anyQueued = anyQueued || queued[i];
        }
        if (anyQueued && paused) {
            waveOutRestart(output.device);
            paused = false;
        } else if (!anyQueued && !paused) {
            waveOutPause(output.device);
            paused = true;
        }
        WaitForMultipleObjects(2, events, FALSE, anyQueued ? kWakeSliceMs : INFINITE);
    }
}

}  // namespace

namespace Platform {

void AudioPrepare(int) {}

bool AudioOpen(int frequency) {
    if (output.open) return true;
    if (frequency <= 0) return false;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = kOutputChannels;
    format.nSamplesPerSec = DWORD(frequency);
    format.wBitsPerSample = 16;
    format.nBlockAlign = WORD(format.nChannels * format.wBitsPerSample / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    output.bufferDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    output.wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!output.bufferDone || !output.wake) {
        if (output.bufferDone) CloseHandle(output.bufferDone);
        if (output.wake) CloseHandle(output.wake);
        output.bufferDone = output.wake = nullptr;
        return false;
    }
    if (waveOutOpen(&output.device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(output.bufferDone), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        CloseHandle(output.bufferDone);
        CloseHandle(output.wake);
        output.bufferDone = output.wake = nullptr;
        output.device = nullptr;
        return false;  // the game goes on silent
    }
    for (int i = 0; i < kBufferCount; ++i) {
        output.buffers[i].assign(size_t(kBufferFrames) * kOutputChannels, 0);
        output.headers[i] = {};
        output.headers[i].lpData = reinterpret_cast<LPSTR>(output.buffers[i].data());
        output.headers[i].dwBufferLength = DWORD(output.buffers[i].size() * sizeof(int16_t));
        waveOutPrepareHeader(output.device, &output.headers[i], sizeof(WAVEHDR));
    }
    output.frequency = frequency;
    output.stopping = false;
    output.open = true;
    output.feeder = std::thread(Feed);
    return true;
}

void AudioClose() {
    if (!output.open) return;
    output.stopping = true;
    SetEvent(output.wake);
    output.feeder.join();
    waveOutReset(output.device);  // hands every queued buffer back
    for (WAVEHDR& header : output.headers) waveOutUnprepareHeader(output.device, &header, sizeof(WAVEHDR));
    waveOutClose(output.device);
    CloseHandle(output.bufferDone);
    CloseHandle(output.wake);
    output.device = nullptr;
    output.bufferDone = output.wake = nullptr;
    output.mixer.RemoveAll();
    output.open = false;
}

int SampleLoad(const char* path, bool looped) {
    if (!output.open || !path) return 0;
    std::vector<int16_t> frames;
    if (!WavFile::DecodeFile(path, output.frequency, frames)) return 0;
    std::lock_guard<std::mutex> guard(output.lock);
    return output.mixer.Add(std::move(frames), looped);
}

void SampleFree(int sample) {
    std::lock_guard<std::mutex> guard(output.lock);
    output.mixer.Remove(sample);
}

int SamplePlay(int sample) {
    std::lock_guard<std::mutex> guard(output.lock);
    const int channel = output.mixer.Play(sample);
    if (channel >= 0) SetEvent(output.wake);
    return channel;
}

bool ChannelIsPlaying(int channel) {
    std::lock_guard<std::mutex> guard(output.lock);
    return output.mixer.IsPlaying(channel);
}

void ChannelSetVolume(int channel, int volume) {
    std::lock_guard<std::mutex> guard(output.lock);
    output.mixer.SetVolume(channel, volume);
}

}  // namespace Platform
