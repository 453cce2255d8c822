// The game in progress, and its clock reset.
#include "play/PlayState.h"

#include "kit/KSystem.h"

namespace PlayState {
GameMode mode = GameMode::OneMinute;
uint32_t score = 0;
int32_t scoreMultiplier = 1;
int32_t clock = 0;
int32_t clockAccumulator = 0;
uint32_t result = 0;
bool gameOver = false;
bool leaveRequested = false;
bool nameEntered = false;
float overlayFade = 0.0f;
uint32_t lastClockMs = 0;
}  // namespace PlayState

namespace {
// Clock at the start of each mode, in GameMode order.
constexpr int32_t kClockStart[kGameModeCount] = {60, 300, 0, 0};
}

void ResetClock(GameMode mode) {
    PlayState::clockAccumulator = 0;
    // Counting from now keeps time spent before this call, such as dealing the board, out of the
    // first clock step.
    PlayState::lastClockMs = KSystem::GetMilliseconds();
    PlayState::gameOver = false;
    PlayState::nameEntered = false;
    // The mode indexes the table unchecked, so it must be one of the four: FiveMinutes starts at
    // 300, Million at 0.
    PlayState::clock = kClockStart[static_cast<int>(mode)];
}
