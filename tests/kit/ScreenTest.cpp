// The present on the virtual clock: pacing, the wrap rule, the wait while the
// window is in the background, and the quit flag.
#include "KitTestSupport.h"
#include "kit/KSystem.h"

namespace {

constexpr uint64_t kMsUs = 1000;
constexpr uint64_t kWrapUs = (uint64_t(1) << 32) * kMsUs;  // where the millisecond clock wraps

// Precise-clock milliseconds of each present, as the pacing sees them.
std::vector<uint32_t> PresentMs() {
    std::vector<uint32_t> ms;
    for (uint64_t us : Headless::PresentTimesUs()) ms.push_back(uint32_t(us / kMsUs));
    return ms;
}

// A display opened at a chosen clock time, so the first present can be watched.
class PacingTest : public testing::Test {
protected:
    void Open(uint64_t clockUs) {
        Headless::Reset();
        Headless::SetClockUs(clockUs);
        screen_ = std::make_unique<KScreen>();
        ASSERT_TRUE(screen_->CreateGameWindow(640, 480, 16, true, "Zirp"));
    }
    void TearDown() override {
        screen_.reset();
        Headless::Reset();
    }
    std::unique_ptr<KScreen> screen_;
};

TEST_F(PacingTest, FirstPresentNeverWaits) {
    for (uint64_t start : {uint64_t(0), 5 * kMsUs, 13 * kMsUs + 999, kWrapUs - 3 * kMsUs}) {
        SCOPED_TRACE(start);
        Open(start);
        EXPECT_EQ(Headless::PresentCount(), 1);
        EXPECT_EQ(Headless::ClockUs(), start);
        screen_.reset();
    }
}

TEST_F(PacingTest, PresentsKeepFourteenMillisecondsApart) {
    struct Case {
        const char* name;
        uint64_t startUs;
        uint32_t workMs;  // drawing time between two presents
        uint32_t expectedGapMs;
    } cases[] = {
        {"back to back", 1000 * kMsUs, 0, 14},
        {"back to back, clock mid-millisecond", 1000 * kMsUs + 700, 0, 14},
        {"short work is topped up", 1000 * kMsUs, 9, 14},
        {"late frame gets no wait", 1000 * kMsUs, 20, 20},
        {"across the clock's wrap", kWrapUs - 20 * kMsUs, 0, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.startUs);
        for (int frame = 0; frame < 4; ++frame) {
            Headless::AdvanceClockMs(c.workMs);
            KScreen::Flip(true);
        }
        std::vector<uint32_t> ms = PresentMs();
        ASSERT_EQ(ms.size(), 5u);
        // the first gap follows the opening present, whose time is not a paced one
        for (size_t i = 2; i < ms.size(); ++i) EXPECT_EQ(uint32_t(ms[i] - ms[i - 1]), c.expectedGapMs) << i;
        screen_.reset();
    }
}

TEST_F(PacingTest, UnpacedPresentsDoNotWaitAndHeldMillisecondsStandStill) {
    Open(1000 * kMsUs);
    KScreen::SetPaced(false);
    KSystem::HoldMilliseconds(77);
    for (int frame = 0; frame < 4; ++frame) KScreen::Flip(true);
    EXPECT_EQ(Headless::ClockUs(), 1000 * kMsUs);
    EXPECT_EQ(KSystem::GetMilliseconds(), 77u);
    KSystem::ReleaseMilliseconds();
    KScreen::SetPaced(true);
    EXPECT_EQ(KSystem::GetMilliseconds(), 1000u);
    KScreen::Flip(true);
    EXPECT_EQ(Headless::ClockUs(), 1014 * kMsUs);  // paced again
    KSystem::Sleep(30);
    EXPECT_EQ(KSystem::GetMilliseconds(), 1044u);
}

// A clock that jumps back gives a huge unsigned difference: one frame goes
// out at once, and pacing resumes from there instead of stalling.
TEST_F(PacingTest, ClockThatJumpsBackGivesOneFrameWithoutWait) {
    Open(5000 * kMsUs);
    KScreen::Flip(true);
    Headless::SetClockUs(100 * kMsUs);
    KScreen::Flip(true);
    EXPECT_EQ(Headless::ClockUs(), 100 * kMsUs);
    KScreen::Flip(true);
    EXPECT_EQ(PresentMs().back(), 100u);
    KScreen::Flip(true);
    EXPECT_EQ(PresentMs().back(), 114u);
}

TEST_F(PacingTest, WaitWhileInactiveEnds) {
    enum class Ending { Focus, WindowLost, Quit };
    struct Case {
        const char* name;
        Ending ending;
        bool quitAfter;
    } cases[] = {
        {"focus comes back", Ending::Focus, false},
        {"the window is lost", Ending::WindowLost, true},
        {"a close request arrives", Ending::Quit, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(1000 * kMsUs);
        Headless::SetFocus(false);
        int turns = 0;
        Headless::SetInactiveWaitHook([&] {
            if (++turns < 3) return;
            if (c.ending == Ending::Focus) Headless::SetFocus(true);
            if (c.ending == Ending::WindowLost) Headless::DestroyWindow();
            if (c.ending == Ending::Quit) Headless::PushQuitEvent();
        });
        KScreen::Flip(true);
        EXPECT_EQ(turns, 3);
        EXPECT_EQ(KScreen::IsQuitRequested(), c.quitAfter);
        screen_.reset();
    }
}

TEST_F(PacingTest, NoWaitWhenNotAskedOrQuitting) {
    Open(1000 * kMsUs);
    Headless::SetFocus(false);
    int turns = 0;
    Headless::SetInactiveWaitHook([&] { ++turns; });
    KScreen::Flip(false);
    EXPECT_EQ(turns, 0);
    // a close request handled by this very present: the game must get to its shutdown
    Headless::PushQuitEvent();
    KScreen::Flip(true);
    EXPECT_EQ(turns, 0);
    EXPECT_TRUE(KScreen::IsQuitRequested());
}

TEST_F(PacingTest, QuitFlagComesFromEventsAndStaysSet) {
    Open(1000 * kMsUs);
    Headless::PushOtherEvent();
    Headless::PushQuitEvent();
    Headless::PushOtherEvent();
    KScreen::ProcessMessages();
    EXPECT_FALSE(KScreen::IsQuitRequested());
    EXPECT_EQ(Headless::PendingEvents(), 2);
    KScreen::Flip(true);  // one event per present
    EXPECT_TRUE(KScreen::IsQuitRequested());
    EXPECT_EQ(Headless::PendingEvents(), 1);
    KScreen::ProcessMessages();
    KScreen::Flip(true);
    EXPECT_TRUE(KScreen::IsQuitRequested());
}

TEST_F(PacingTest, RefusedVsyncStillPresentsWithoutABox) {
    Headless::Reset();
    Headless::SetSwapIntervalRefused(true);
    screen_ = std::make_unique<KScreen>();
    ASSERT_TRUE(screen_->CreateGameWindow(640, 480, 16, true, "Zirp"));
    KScreen::Flip(true);
    EXPECT_EQ(Headless::PresentCount(), 2);
    EXPECT_TRUE(Headless::MessageBoxes().empty());
    EXPECT_NE(KScreen::GetWindowHandle(), nullptr);
}

TEST_F(PacingTest, DestroyingTheScreenSetsQuit) {
    Open(0);
    EXPECT_FALSE(KScreen::IsQuitRequested());
    screen_.reset();
    EXPECT_TRUE(KScreen::IsQuitRequested());
    KScreen fresh;  // a new display starts without a quit request
    EXPECT_FALSE(KScreen::IsQuitRequested());
    KScreen::RequestQuit();
    EXPECT_TRUE(KScreen::IsQuitRequested());
}

}  // namespace
