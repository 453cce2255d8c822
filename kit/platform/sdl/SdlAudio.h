// What the SDL platform's frame loop asks of its sound output. Local to kit/platform/sdl.
#pragma once

namespace SdlAudio {

// Called once a frame: closes the sound device once nothing has played for a second;
// the next load or play opens it again.
void RestWhenQuiet();
// The device is closed for quiet (tests).
bool IsResting();

}  // namespace SdlAudio
