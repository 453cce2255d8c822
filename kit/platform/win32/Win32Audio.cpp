// The game's sound output on Windows: the loaded samples mixed by the kit's software
// mixer into a few waveOut buffers that a thread of ours keeps queued. One playback
// per sample, so playing a sample again restarts it; a device that cannot be opened
// leaves the game silent.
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
    WAVEHDR headers[kBufferCount] = {};
    std::vector<int16_t> buffers[kBufferCount];
    std::thread feeder;
    std::atomic<bool> stopping{false};
    std::mutex lock;  // guards the mixer against the feeder
    SoundMixer mixer{kOutputChannels};
};
Output output;

void Queue(int index) {
    {
        std::lock_guard<std::mutex> guard(output.lock);
        output.mixer.Mix(output.buffers[index].data(), kBufferFrames);
    }
    waveOutWrite(output.device, &output.headers[index], sizeof(WAVEHDR));
}

void Feed() {
    for (int i = 0; i < kBufferCount; ++i) Queue(i);
    while (!output.stopping) {
        WaitForSingleObject(output.bufferDone, kWakeSliceMs);
        for (int i = 0; i < kBufferCount && !output.stopping; ++i)
            if (output.headers[i].dwFlags & WHDR_DONE) Queue(i);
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
    if (!output.bufferDone) return false;
    if (waveOutOpen(&output.device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(output.bufferDone), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        CloseHandle(output.bufferDone);
        output.bufferDone = nullptr;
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
    output.feeder.join();
    waveOutReset(output.device);  // hands every queued buffer back
    for (WAVEHDR& header : output.headers) waveOutUnprepareHeader(output.device, &header, sizeof(WAVEHDR));
    waveOutClose(output.device);
    CloseHandle(output.bufferDone);
    output.device = nullptr;
    output.bufferDone = nullptr;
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
    return output.mixer.Play(sample);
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
