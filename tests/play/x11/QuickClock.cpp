// Linked into the real program for the scripted one-minute game only: every
// reading of the game's millisecond clock goes through here (the linker's --wrap)
// and comes out ZIRP_QUICK_CLOCK_RATE times as large, so a one-minute countdown
// ends in a fraction of a minute. Frame pacing reads another counter and keeps
// its real pace, so the board and the overlays animate as in the game.
#include <cstdint>

// Platform::Ticks() as the linker names it, before and after the wrap.
extern "C" uint32_t __real__ZN8Platform5TicksEv();

extern "C" uint32_t __wrap__ZN8Platform5TicksEv() {
    return __real__ZN8Platform5TicksEv() * uint32_t{ZIRP_QUICK_CLOCK_RATE};
}
