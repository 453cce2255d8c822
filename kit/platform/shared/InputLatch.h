// Presses and releases as the device reports them, in order, turned into the held
// states the game's polls see, so that no press is lost between two frames: a press
// counts as held at the next poll of its input, once, its release waits for that
// poll, and a press after a release waits for a poll that saw the release. The game
// polls once a frame and takes one key a frame (the name entry), so a press of
// another watched input waits for the next frame; an input the game does not poll
// (Shift beside a letter) never holds anything up.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

class InputLatch {
public:
    // Inputs are numbered 0..count-1 by the platform (keys by USB usage, the button after them).
    explicit InputLatch(int count);

    // The device's news, in the order it came.
    void Change(int input, bool down);
    // What the game sees of the input now; a press seen here is handed on, its release
    // may follow at the next poll.
    bool Poll(int input);
    // A press the game has seen is still held (one that came after it and is not yet
    // seen is left for the next poll): what a wait for a release waits on.
    bool SeenPressHeld(int input);
    // What the next poll will see of the input, without taking anything.
    bool Held(int input) const;
    // As the device holds the input now, whatever the game has seen.
    bool DeviceHeld(int input) const;
    // A frame was shown: the next watched press may come through.
    void NextFrame();
    // The next press may come through at once when nothing waits before it (a test's
    // script acts between frames, without showing any).
    void LetNextPressThroughWhenIdle();
    // Every input in first..last-1 counts as up until pressed again; news of them not
    // yet seen is dropped.
    void Forget(int first, int last);

private:
    struct News {
        int input;
        bool down;
    };
    bool Watched(int input) const;
    void Apply();

    std::deque<News> pending_;
    // The device's state, what a poll shows, whether a poll saw that press, and whether
    // one saw the release since.
    std::vector<uint8_t> device_, held_, seen_, upSeen_;
    std::vector<int64_t> polledFrame_;
    int64_t frame_ = 0;
    bool watchedPressThisFrame_ = false;
    int watchedPressInput_ = -1;  // whose press that was
};
