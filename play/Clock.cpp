// The mode's clock: one step per second of play, the end of a game and its result.
#include <cstdio>
#include <ctime>

#include "kit/KBitmapFont.h"
#include "kit/KSystem.h"
#include "play/Play.h"
#include "common/PlayAssets.h"
#include "common/PlayLayout.h"

namespace {
constexpr int32_t kStepMs = 1000;
// More than this between two frames is a stall or a wait in the background, not play.
constexpr uint32_t kMaxPlayMsPerFrame = 250;
constexpr uint32_t kMillionPoints = 1000000;

int32_t MinutesOfTheDay() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 60 + local.tm_min;
}

void StepClock(GameMode mode) {
    switch (mode) {
        case GameMode::OneMinute:
        case GameMode::FiveMinutes:
            if (PlayState::clock >= 1) {
                --PlayState::clock;
            } else {
                // Points from clears still finishing keep counting until the name is in.
                PlayState::gameOver = true;
                PlayState::clock = 0;
                PlayState::result = PlayState::score;
            }
            break;
        case GameMode::Million:
            if (PlayState::score <= kMillionPoints) {
                ++PlayState::clock;
            } else {
                PlayState::result = static_cast<uint32_t>(PlayState::clock);
                PlayState::gameOver = true;
            }
            break;
        case GameMode::Relaxed:
            PlayState::result = PlayState::score;
            PlayState::clock = MinutesOfTheDay();
            break;
    }
}

void DrawClock() {
    if (!PlayAssets::clockFont) return;
    // Made again only when the clock stepped: most frames show the same time.
    static char text[24] = "";
    static int32_t shownClock = 0;
    if (text[0] == '\0' || PlayState::clock != shownClock) {
        const int32_t minutes = PlayState::clock / 60;
        std::snprintf(text, sizeof text, "%02d:%02d", minutes, PlayState::clock - minutes * 60);
        shownClock = PlayState::clock;
    }
    PlayAssets::clockFont->DrawText(text, kClockXPx, kClockYPx);
}
}  // namespace

void UpdateClock(GameMode mode, bool advance) {
    const uint32_t now = KSystem::GetMilliseconds();
    if (advance) {
        uint32_t played = now - PlayState::lastClockMs;  // unsigned: survives the tick count's wrap
        if (played > kMaxPlayMsPerFrame) played = kMaxPlayMsPerFrame;
        PlayState::clockAccumulator += static_cast<int32_t>(played);
    }
    // Paused time is dropped here, so it never counts later.
    PlayState::lastClockMs = now;
    bool step = false;
    if (PlayState::clockAccumulator >= kStepMs) {
        PlayState::clockAccumulator -= kStepMs;
        step = true;
    }
    // The relaxed step only copies the score and the time of day, so it runs in every
    // frame of play: the result never lags the score (nor shows the last game's result
    // in a new game's first second), and the clock reads the time from the first frame.
    if (mode == GameMode::Relaxed && advance) step = true;
    if (step) StepClock(mode);
    DrawClock();
}
