// One short sound loaded from a file; the first sample opens the audio output,
// the last one closes it.
#pragma once

#include <string>

class KSample {
public:
    KSample();
    ~KSample();

    bool Load(const char* path, bool looped);  // false leaves a sample that plays nothing
    void Play();                               // restarts the one playback of this sample
    bool IsPlaying() const;                    // the last playback still sounds
    void SetVolume(int volume);                // 0..100 on the last playback; above 100 is clamped
    int GetChannel() const { return channel_; }
    const std::string& GetLastError() const { return lastError_; }
    static int GetLiveCount();  // samples alive in the process
    // Starts opening the output ahead of the first sample, so that the wait for the
    // sound device runs alongside other work; the first sample then takes it.
    static void PrepareOutput();

private:
    void InitAudio();

    int sample_ = 0;
    std::string lastError_;
    int channel_ = -1;
};
