// The game in progress, and its clock reset.
#include "common/PlayState.h"

#include "kit/KSystem.h"

namespace {
constexpr GameMode kStartMode = GameMode::OneMinute;
constexpr int32_t kStartMultiplier = 1;
constexpr int32_t kMillionMultiplier = 100;
}  // namespace

// Depends on the mode alone and stores nothing; a caller has to put the result into
// PlayState::scoreMultiplier itself.
int32_t ScoreMultiplierOf(GameMode mode) { return mode == GameMode::Million ? kMillionMultiplier : kStartMultiplier; }

namespace PlayState {
// These starting values are written out again in ResetPlayState, so a new or changed variable must
// be edited in both places.
GameMode mode = kStartMode;
uint32_t score = 0;
int32_t scoreMultiplier = kStartMultiplier;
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
}  // namespace

void ResetPlayState() {
    using namespace PlayState;
    mode = kStartMode;
    score = 0;
    scoreMultiplier = kStartMultiplier;
    clock = 0;
    clockAccumulator = 0;
    result = 0;
    gameOver = false;
    leaveRequested = false;
    nameEntered = false;
    overlayFade = 0.0f;
    lastClockMs = 0;
}

// Score, multiplier, result and overlay fade are left as they were; only ResetPlayState clears
// those.
void ResetClock(GameMode mode) {
    PlayState::clockAccumulator = 0;
    // Starting from the present tick count keeps the time before this call out of the first clock
    // step.
    PlayState::lastClockMs = KSystem::GetMilliseconds();
    PlayState::gameOver = false;
    PlayState::nameEntered = false;
    PlayState::clock = kClockStart[static_cast<int>(mode)];
}
