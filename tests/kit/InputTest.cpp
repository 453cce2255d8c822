// Keys by the kit's codes, the wait for a release, the cursor counter and the mouse.
#include <set>

#include "KitTestSupport.h"
#include "kit/KControls.h"
#include "kit/KSystem.h"
#include "tests/support/KitKeys.h"

namespace {

class InputTest : public kittest::ScreenTest {};

TEST_F(InputTest, KeyTableNamesTheUsKeyPositions) {
    const struct {
        uint8_t code;
        int usage;
    } rows[] = {
        {KKey::Left, 80},
        {KKey::Up, 82},
        {KKey::Down, 81},
        {KKey::Right, 79},
        {KKey::Space, 44},
        {KKey::LeftShift, 225},
        {KKey::RightShift, 229},
        {KKey::Return, 40},
        {KKey::RightControl, 228},
        {KKey::LeftControl, 224},
        {KKey::F1, 58},
        {KKey::F12, 69},
        {KKey::Backspace, 42},
        {KKey::Tab, 43},
        {KKey::Escape, 41},
        {KKey::A, 4},
        {KKey::P, 19},
        {KKey::Z, 29},
        {KKey::Digit0, 39},
        {KKey::Digit0 + 1, 30},
        {KKey::Digit0 + 9, 38},
        {KKey::Keypad0, 98},
        {KKey::Keypad0 + 1, 89},
        {KKey::Keypad0 + 9, 97},
        {KKey::KeypadMultiply, 85},
        {KKey::KeypadAdd, 87},
        {KKey::KeypadSubtract, 86},
        {KKey::KeypadDecimal, 99},
        {KKey::KeypadDivide, 84},
        {KKey::Clear, 156},
        {KKey::Alt, 226},
        {KKey::LeftWindows, 227},
        {KKey::RightWindows, 231},
        {KKey::NumLock, 83},
        {KKey::ScrollLock, 71},
        {KKey::Semicolon, 51},
        {KKey::Equals, 46},
        {KKey::Comma, 54},
        {KKey::Minus, 45},
        {KKey::Period, 55},
        {KKey::Slash, 56},
        {KKey::BackQuote, 53},
        {KKey::LeftBracket, 47},
        {KKey::Backslash, 49},
        {KKey::RightBracket, 48},
        {KKey::Quote, 52},
    };
    for (const auto& row : rows) EXPECT_EQ(KControls::PlatformKeyOf(row.code), row.usage) << int(row.code);
    EXPECT_EQ(KKey::P, 40);

    // every code names its own key: holding it makes that code, and only it, held
    std::set<int> usages;
    for (int code = 0; code < KKey::kCount; ++code) usages.insert(KControls::PlatformKeyOf(uint8_t(code)));
    EXPECT_EQ(usages.size(), size_t(KKey::kCount));
    for (int code = 0; code < KKey::kCount; ++code) {
        testkeys::SetKitKey(uint8_t(code), true);
        for (int other = 0; other < KKey::kCount; ++other)
            ASSERT_EQ(KControls::IsKeyDown(uint8_t(other)), other == code) << code << " held, asked " << other;
        testkeys::SetKitKey(uint8_t(code), false);
    }
    // Alt is either Alt key, the right one included
    Headless::SetKey(230, true);
    EXPECT_TRUE(KControls::IsKeyDown(KKey::Alt));
    EXPECT_FALSE(KControls::IsKeyDown(KKey::LeftWindows));
}

TEST_F(InputTest, CodesAbove92AreNeverHeld) {
    for (int usage = 1; usage < 512; ++usage) Headless::SetKey(usage, true);
    for (int code = KKey::kCount; code <= 255; ++code) {
        EXPECT_FALSE(KControls::IsKeyDown(uint8_t(code))) << code;
        EXPECT_EQ(KControls::PlatformKeyOf(uint8_t(code)), -1);
    }
    EXPECT_TRUE(KControls::IsKeyDown(KKey::P));
    KControls::Attach();  // the window's opening forgets keys held before it
    EXPECT_FALSE(KControls::IsKeyDown(KKey::P));
}

TEST_F(InputTest, WaitKeyReleaseReturnsOnReleaseOrQuit) {
    // not held: returns at once
    int polls = 0;
    Headless::SetPumpHook([&] { ++polls; });
    KControls::WaitKeyRelease(KKey::P);
    EXPECT_EQ(polls, 1);

    // held P reads as held on every poll until released
    testkeys::SetKitKey(KKey::P, true);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(KControls::IsKeyDown(KKey::P));
    polls = 0;
    Headless::SetPumpHook([&] {
        if (++polls == 5) testkeys::SetKitKey(KKey::P, false);
    });
    KControls::WaitKeyRelease(KKey::P);
    EXPECT_EQ(polls, 5);
    EXPECT_FALSE(KControls::IsKeyDown(KKey::P));

    // still held, but the player closed the window
    testkeys::SetKitKey(KKey::Escape, true);
    polls = 0;
    Headless::SetPumpHook([&] {
        if (++polls == 4) KScreen::RequestQuit();
    });
    KControls::WaitKeyRelease(KKey::Escape);
    EXPECT_EQ(polls, 4);
    EXPECT_TRUE(KControls::IsKeyDown(KKey::Escape));
}

// A held frame answers every call from itself, whatever the devices do meanwhile.
TEST_F(InputTest, AHeldFrameAnswersForTheDevicesUntilReleased) {
    const uint8_t listed[] = {KKey::P, KKey::Escape, KKey::F1};
    Headless::SetMouse(100, -20);
    Headless::SetMouseButton(true);
    testkeys::SetKitKey(KKey::P, true);
    testkeys::SetKitKey(KKey::Q, true);  // not listed: not in the frame
    const KInputFrame read = KControls::ReadDevices(listed, 3);
    EXPECT_EQ(read.mouseX, 100);
    EXPECT_EQ(read.mouseY, -20);
    EXPECT_TRUE(read.mouseButton);
    EXPECT_TRUE(read.keys.test(KKey::P));
    EXPECT_FALSE(read.keys.test(KKey::Q));
    EXPECT_EQ(read.keys.count(), 1u);

    KControls::HoldFrame(read, true);
    Headless::SetMouse(5, 6);
    Headless::SetMouseButton(false);
    testkeys::SetKitKey(KKey::P, false);
    testkeys::SetKitKey(KKey::F1, true);
    EXPECT_EQ(KControls::GetMouseX(), 100);
    EXPECT_EQ(KControls::GetMouseY(), -20);
    EXPECT_TRUE(KControls::IsMouseButtonDown());
    EXPECT_TRUE(KControls::IsKeyDown(KKey::P));
    EXPECT_FALSE(KControls::IsKeyDown(KKey::Q));
    EXPECT_FALSE(KControls::IsKeyDown(KKey::F1));
    EXPECT_FALSE(KControls::IsKeyDown(200));
    KControls::ReleaseFrame();
    EXPECT_EQ(KControls::GetMouseX(), 5);
    EXPECT_FALSE(KControls::IsMouseButtonDown());
    EXPECT_TRUE(KControls::IsKeyDown(KKey::F1));
}

// Recording (devices behind): a wait spins on the device as unheld. Replaying: it
// returns at once. Both let go of the key in the frame, so the rest of the frame
// reads it up, in the recording as in the replay.
TEST_F(InputTest, WaitsInAHeldFrameLetGoOfTheKeyAndWaitForTheDeviceOnlyWhenRecording) {
    for (const bool devicesBehind : {true, false}) {
        SCOPED_TRACE(devicesBehind ? "recording" : "replaying");
        KInputFrame frame;
        frame.keys.set(KKey::P);
        frame.mouseButton = true;
        testkeys::SetKitKey(KKey::P, true);
        Headless::SetMouseButton(true);
        KControls::HoldFrame(frame, devicesBehind);
        int polls = 0;
        Headless::SetPumpHook([&] {
            if (++polls == 6) {
                testkeys::SetKitKey(KKey::P, false);
                Headless::SetMouseButton(false);
            }
        });
        KControls::WaitKeyRelease(KKey::P);
        EXPECT_FALSE(KControls::IsKeyDown(KKey::P));
        EXPECT_EQ(polls >= 6, devicesBehind) << polls;
        polls = 0;
        testkeys::SetKitKey(KKey::P, false);
        Headless::SetMouseButton(true);
        KControls::WaitMouseButtonRelease();
        EXPECT_FALSE(KControls::IsMouseButtonDown());
        EXPECT_EQ(polls >= 6, devicesBehind) << polls;
        KControls::ReleaseFrame();
        Headless::SetPumpHook(nullptr);
        Headless::SetMouseButton(false);
    }
}

TEST_F(InputTest, OneShowOrHideAlwaysHasItsEffect) {
    struct Case {
        const char* steps;  // h: hide, s: show, in order
        bool visible;
    } cases[] = {
        {"h", false}, {"s", true}, {"hhs", true}, {"hhhh", false}, {"ssssh", false}, {"hsh", false},
    };
    for (const auto& c : cases) {
        Headless::Reset();
        for (const char* step = c.steps; *step != '\0'; ++step) {
            if (*step == 'h')
                KControls::HideMouseCursor();
            else
                KControls::ShowMouseCursor();
        }
        EXPECT_EQ(Headless::IsSystemCursorVisible(), c.visible) << c.steps;
    }
}

TEST_F(InputTest, MouseOutsideTheWindowIsOutsideTheFrame) {
    const struct {
        int x, y;
        bool button;
    } cases[] = {{-25, 100, false}, {700, -3, true}, {639, 479, true}};
    for (const auto& c : cases) {
        Headless::SetMouse(c.x, c.y);
        Headless::SetMouseButton(c.button);
        EXPECT_EQ(KControls::GetMouseX(), c.x);
        EXPECT_EQ(KControls::GetMouseY(), c.y);
        EXPECT_EQ(KControls::IsMouseButtonDown(), c.button);
    }
}

// A box is a window of its own with the mouse to itself: a release made over it
// never reaches the game's window, and a press made in it is none of the game's.
TEST_F(InputTest, AfterABoxTheButtonIsHeldOnlyWhileTheWindowAndTheDeviceBothHoldIt) {
    const struct {
        const char* name;
        bool heldBefore, heldAfter;  // the device, as the box opens and as it closes
        bool heldForTheGame;
    } cases[] = {
        {"released over the box", true, false, false},
        {"held through the box", true, true, true},
        {"pressed in the box", false, true, false},
        {"up throughout", false, false, false},
    };
    for (const auto& c : cases) {
        Headless::SetMouseButton(c.heldBefore);
        Headless::SetMessageBoxHook([&](const Headless::MessageBoxRecord&) { Headless::SetMouseButton(c.heldAfter); });
        KSystem::ErrorBox("File is corrupted", "data/ingame.tga");
        Headless::SetMessageBoxHook(nullptr);
        EXPECT_EQ(KControls::IsMouseButtonDown(), c.heldForTheGame) << c.name;
        EXPECT_EQ(KControls::IsMouseButtonDown(), c.heldForTheGame) << c.name << ", asked again";
        // The next press and release in the window count at once, and so does a later press.
        for (bool down : {true, false, true, false}) {
            Headless::SetMouseButton(down);
            EXPECT_EQ(KControls::IsMouseButtonDown(), down) << c.name;
        }
    }
}

}  // namespace
