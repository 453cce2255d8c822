// A window closed while the new-game button is held must not hang the game: the
// wait for the release also ends on the quit flag.
#include "tests/board/BoardTestSupport.h"

#include "kit/KScreen.h"
#include "common/PlayState.h"

namespace boardtest {
namespace {

using QuitWaitTest = BoardTest;

TEST_F(QuitWaitTest, TheNewGameWaitEndsWhenTheWindowCloses) {
    SetBoard(kOneMoveRows);
    PlayState::score = 300;
    int polls = 0;
    bool gaveUp = false;
    Headless::SetPumpHook([&] {
        ++polls;
        if (polls == 20) Headless::PushQuitEvent();
        // A wait that ignores the flag would spin here for ever: let it go, and fail.
        if (polls == 100000) {
            gaveUp = true;
            Headless::SetMouseButton(false);
        }
    });
    Headless::SetMouse(100, 450);
    Headless::SetMouseButton(true);
    RunFrame();
    Headless::SetPumpHook(nullptr);
    EXPECT_FALSE(gaveUp);
    EXPECT_TRUE(KScreen::IsQuitRequested());
    EXPECT_EQ(PlayState::score, 0u);  // the new game was dealt before the wait
}

}  // namespace
}  // namespace boardtest
