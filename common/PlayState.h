// The game in progress: program-wide variables that the board's rules and the
// play loop read and write.
#pragma once

#include <cstdint>

enum class GameMode : int32_t {
    OneMinute = 0,    // 60-second countdown, ranked by score
    FiveMinutes = 1,  // 300-second countdown, ranked by score
    Million = 2,      // race past 1,000,000 points, ranked by seconds taken
    Relaxed = 3,      // no limit; the clock shows the time of day
};
constexpr int kGameModeCount = 4;

namespace PlayState {
extern GameMode mode;             // the mode of this game
extern uint32_t score;            // points of this game
extern int32_t scoreMultiplier;   // 1, or 100 in the million race
extern int32_t clock;             // seconds left, seconds taken, or minutes of the day
extern int32_t clockAccumulator;  // milliseconds of play not yet turned into a clock step
extern uint32_t result;           // the value the high-score table ranks
extern bool gameOver;             // the game has ended; the board takes no input
extern bool leaveRequested;       // the play loop ends at its next check
extern bool nameEntered;          // the game-over overlay has finished with this game
extern float overlayFade;         // 0..1 zoom and opacity of the game-over overlay
extern uint32_t lastClockMs;      // the tick count of the clock's last look
}  // namespace PlayState

// Every record above back to its value at program start.
void ResetPlayState();
// The factor every point of a game in this mode is scored with: 100 in the million race, else 1.
int32_t ScoreMultiplierOf(GameMode mode);
// Restarts the mode's clock and clears the game-over state.
void ResetClock(GameMode mode);
