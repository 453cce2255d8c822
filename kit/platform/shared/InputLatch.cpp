// The held states the game's polls see, made from the device's presses and releases.
#include "kit/platform/shared/InputLatch.h"

#include <algorithm>

namespace {

// An input the game polled in this frame or the one before is one it is watching.
constexpr int64_t kWatchedFrames = 2;
constexpr int64_t kNeverPolled = -1000;
// A game that stops polling altogether must not make the news pile up for ever:
// beyond this many the oldest is taken as it is.
constexpr size_t kMostPendingNews = 256;

}  // namespace

InputLatch::InputLatch(int count)
    : device_(size_t(count), 0),
      held_(size_t(count), 0),
      seen_(size_t(count), 0),
      upSeen_(size_t(count), 1),
      polledFrame_(size_t(count), kNeverPolled) {}

void InputLatch::Change(int input, bool down) {
    if (input < 0 || size_t(input) >= device_.size() || device_[size_t(input)] == uint8_t(down)) {
        return;  // a repeat of a held key, or a release of a key never seen down
    }
    device_[size_t(input)] = down;
    pending_.push_back({input, down});
    if (pending_.size() > kMostPendingNews) {
        const News oldest = pending_.front();
        pending_.pop_front();
        held_[size_t(oldest.input)] = oldest.down;
        seen_[size_t(oldest.input)] = 1;
        upSeen_[size_t(oldest.input)] = 1;
    }
    Apply();
}

bool InputLatch::Poll(int input) {
    if (input < 0 || size_t(input) >= held_.size()) {
        return false;
    }
    Apply();
    polledFrame_[size_t(input)] = frame_;
    const bool held = held_[size_t(input)] != 0;
    if (!held && !upSeen_[size_t(input)]) {
        upSeen_[size_t(input)] = 1;
        Apply();  // a press after this release shows at the next poll
    }
    if (held && !seen_[size_t(input)]) {
        seen_[size_t(input)] = 1;
        Apply();  // its release, if it came already, shows at the next poll
    }
    return held;
}

bool InputLatch::SeenPressHeld(int input) {
    if (input < 0 || size_t(input) >= held_.size()) {
        return false;
    }
    Apply();
    polledFrame_[size_t(input)] = frame_;
    if (!held_[size_t(input)] && !upSeen_[size_t(input)]) {
        upSeen_[size_t(input)] = 1;
        Apply();  // a press that comes while the wait ends is the next poll's
    }
    return held_[size_t(input)] && seen_[size_t(input)];
}

bool InputLatch::Held(int input) const {
    return input >= 0 && size_t(input) < held_.size() && held_[size_t(input)] != 0;
}

bool InputLatch::DeviceHeld(int input) const {
    return input >= 0 && size_t(input) < device_.size() && device_[size_t(input)] != 0;
}

void InputLatch::NextFrame() {
    ++frame_;
    watchedPressThisFrame_ = false;
    Apply();
}

void InputLatch::LetNextPressThroughWhenIdle() {
    if (pending_.empty()) {
        watchedPressThisFrame_ = false;
    }
}

void InputLatch::Forget(int first, int last) {
    for (auto news = pending_.begin(); news != pending_.end();) {
        news = news->input >= first && news->input < last ? pending_.erase(news) : news + 1;
    }
    for (int input = first; input < last && size_t(input) < held_.size(); ++input) {
        if (input < 0) continue;
        held_[size_t(input)] = 0;
        upSeen_[size_t(input)] = 1;
        device_[size_t(input)] = 0;  // a key still down comes back with its next press
    }
    Apply();
}

bool InputLatch::Watched(int input) const { return frame_ - polledFrame_[size_t(input)] < kWatchedFrames; }

// Takes the news in order as far as it may: a release waits until its press was
// seen, a press until the release before it was, and a watched press of another
// input in the same frame waits for the next; an input the game stopped watching
// waits for nothing. A press that waits holds back every later press, so the game
// sees them in their order, and whatever comes later of the same input; other
// releases go on (a key let go while the next is already down must not keep a wait
// for its release spinning).
void InputLatch::Apply() {
    bool pressesWait = false;
    for (auto news = pending_.begin(); news != pending_.end();) {
        const size_t input = size_t(news->input);
        bool takes;
        if (std::any_of(pending_.begin(), news, [&](const News& earlier) { return size_t(earlier.input) == input; })) {
            takes = false;
        } else if (news->down) {
            // A second press of the same input is kept apart by its release, which a
            // poll must have seen first while the game still watches it.
            const bool watched = Watched(news->input);
            takes = !pressesWait && (upSeen_[input] || !watched) &&
                    !(watchedPressThisFrame_ && news->input != watchedPressInput_ && watched);
        } else {
            takes = !(held_[input] && !seen_[input] && Watched(news->input));
        }
        if (!takes) {
            pressesWait = pressesWait || news->down;
            ++news;
            continue;
        }
        if (news->down) {
            if (Watched(news->input)) {
                watchedPressThisFrame_ = true;
                watchedPressInput_ = news->input;
            }
            held_[input] = 1;
            seen_[input] = 0;
        } else {
            held_[input] = 0;
            upSeen_[input] = !Watched(news->input);
        }
        news = pending_.erase(news);
    }
}
