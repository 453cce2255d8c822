// Sound samples over the platform's audio: the samples themselves count the users
// of the output, which opens with the first and closes with the last.
#include "kit/KSample.h"

#include <algorithm>
#include <cstdio>

#include "kit/FileAccess.h"
#include "kit/platform/Platform.h"

namespace {
int liveSamples = 0;
bool outputOpen = false;

// Codes written into a sample's error text.
constexpr int kErrorOutputNotOpened = 1;
constexpr int kErrorLoadFailed = 2;
constexpr int kErrorNoOutput = 3;
constexpr int kOutputFrequencyHz = 44100;
constexpr int kMaxVolume = 100;

std::string ErrorText(int code) {
    char text[256];
    std::snprintf(text, sizeof text, "Error : %d\n", code);
    return text;
}
}  // namespace

KSample::KSample() {
    ++liveSamples;
    if (liveSamples == 1) {
        InitAudio();
    }
}

KSample::~KSample() {
    if (sample_ != 0) {
        Platform::SampleFree(sample_);
        sample_ = 0;
    }
    --liveSamples;
    if (liveSamples == 0 && outputOpen) {
        Platform::AudioClose();
        outputOpen = false;
    }
}

void KSample::InitAudio() {
    outputOpen = Platform::AudioOpen(kOutputFrequencyHz);
    if (!outputOpen) {
        lastError_ = ErrorText(kErrorOutputNotOpened);
    }
}

bool KSample::Load(const char* path, bool looped) {
    if (sample_ != 0) {
        Platform::SampleFree(sample_);
        sample_ = 0;
        // The freed sample's channel may go to the next sample loaded: it is not ours.
        channel_ = -1;
    }
    // Without an output the game runs silent; the load fails as the file would.
    if (!outputOpen) {
        lastError_ = ErrorText(kErrorNoOutput);
        return false;
    }
    // Only a regular file reaches the decoder: a folder or a FIFO would crash or hang it.
    FileReadStatus notAFile = FileReadStatus::Ok;
    if (path == nullptr || !CheckGameFile(path, notAFile)) {
        lastError_ = ErrorText(kErrorLoadFailed);
        return false;
    }
    int sample = Platform::SampleLoad(path, looped);
    if (sample == 0) {
        lastError_ = ErrorText(kErrorLoadFailed);
        return false;
    }
    sample_ = sample;
    return true;
}

void KSample::Play() {
    if (sample_ != 0) {
        channel_ = Platform::SamplePlay(sample_);
    }
}

bool KSample::IsPlaying() const { return Platform::ChannelIsPlaying(channel_); }

void KSample::SetVolume(int volume) {
    // Channel 0 is the mixer's first channel, not a failed play; a never-played
    // sample passes -1, which names no channel on the platform.
    Platform::ChannelSetVolume(channel_, std::clamp(volume, 0, kMaxVolume));
}

int KSample::GetLiveCount() { return liveSamples; }

void KSample::PrepareOutput() {
    if (liveSamples == 0 && !outputOpen) {
        Platform::AudioPrepare(kOutputFrequencyHz);
    }
}
