// Shared fixture of the play tests: a headless display, a program folder of the
// test's own (the generated art linked in), scripted keys and mouse with timed
// releases, and PlayGame run frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/KRect.h"
#include "kit/platform/headless/Headless.h"
#include "common/PlayState.h"
#include "tests/support/KitKeys.h"
#include "testing/TempFolder.h"

class KScreen;

// The spin into a game shows this many frames before the first play frame.
constexpr int kTransitionFrames = 41;

// A picture made by a test, written as an uncompressed 32-bit TGA.
struct TestPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first

    TestPicture(int w, int h);
    void Fill(const KRect& r, uint8_t red, uint8_t green, uint8_t blue);
    Headless::Rgb At(int x, int y) const;
    bool WriteTga(const std::string& path) const;
};

// A colour of its own for rectangle i, far from black and from its neighbours.
Headless::Rgb DistinctColour(int i);

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test's program folder (data/ holds links to the generated art).
    const std::string& Folder() const { return folder_; }
    std::string DataPath(const std::string& name) const { return folder_ + "/data/" + name; }
    bool HasArt() const { return hasArt_; }

    // --- Input ---------------------------------------------------------------------------
    // Presses a key (kit code) and lets it go once 30 ms of virtual time have passed
    // or the game has polled it many times (a wait that spins without time).
    void Tap(uint8_t key);
    void Hold(uint8_t key) { testkeys::SetKitKey(key, true); }
    void Release(uint8_t key) { testkeys::SetKitKey(key, false); }
    // Presses the left button at (x, y), let go as Tap does.
    void ClickAt(int x, int y);

    // --- Running a game ---------------------------------------------------------------------
    // Runs PlayGame; after every play frame's present (1 = the first frame after the
    // transition; pause frames count too) the clock moves on by msPerFrame and the
    // script runs. Past maxFrames the window is closed and the test fails.
    // Returns the number of play presents.
    int RunGame(GameMode mode, const std::function<void(int frame)>& script, uint32_t msPerFrame = 100,
                int maxFrames = 2000);
    // Frames since the game ended (1 for the frame in which it ended), 0 while playing.
    int FramesSinceGameOver() const { return framesOver_; }

    // Swaps the loaded game-over and name-entry pictures for plain 200 x 100 ones of
    // kGameOverMarker and kNameEntryMarker; call it in a play frame.
    void InstallMarkerOverlays();
    // Swaps the atlas for a plain grey sheet, so the background is known.
    void InstallPlainAtlas();
    static constexpr Headless::Rgb kGameOverMarker = {250, 0, 250};
    static constexpr Headless::Rgb kNameEntryMarker = {0, 250, 250};
    static constexpr int kOverlayCentreX = 320;  // where both overlays centre
    static constexpr int kOverlayCentreY = 255;

    KScreen* screen_ = nullptr;

private:
    struct PendingRelease {
        bool mouse;
        uint8_t key;
        uint64_t deadlineUs;
        int pollsLeft;
    };
    void OnPump();

    std::unique_ptr<testfiles::TempFolder> temp_;
    std::string folder_;
    bool hasArt_ = false;
    std::vector<PendingRelease> releases_;
    int framesOver_ = 0;
};
