// What the SDL platform's frame loop asks of its sound output. Local to kit/platform/sdl.
#pragma once

namespace SdlAudio {

// Called once a frame: pauses the sound device once nothing has played for a second;
// the next play resumes it.
void RestWhenQuiet();
// The device is paused for quiet (tests).
bool IsResting();

}  // namespace SdlAudio
