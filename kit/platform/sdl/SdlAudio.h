// What the SDL platform's frame loop asks of its sound output. Local to kit/platform/sdl.
#pragma once

namespace SdlAudio {

// Called once a frame: rests the sound device once nothing has played for a second,
// so that it feeds the sound server nothing; the next play wakes it.
void RestWhenQuiet();
// The device rests for quiet (tests).
bool IsResting();

struct OutputSpec {
    int frequency = 0;
    int channels = 0;
    int bufferFrames = 0;  // mixed at a time: a sound played starts at the next buffer
};
// The open device's format (tests); false while none is open.
bool QueryOutput(OutputSpec& spec);
// While held, the device mixes nothing, so that sounds played meanwhile start in one
// buffer (tests).
void HoldOutput(bool held);

}  // namespace SdlAudio
