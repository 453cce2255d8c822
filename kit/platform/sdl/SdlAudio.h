// What the SDL platform's frame loop asks of its sound output. Local to kit/platform/sdl.
#pragma once

namespace SdlAudio {

// Called once a frame: rests the sound device once nothing has played for a second,
// so that it feeds the sound server nothing; the next play wakes it.
void RestWhenQuiet();
// The device rests for quiet (tests).
bool IsResting();

}  // namespace SdlAudio
