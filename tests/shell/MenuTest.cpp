// The main menu and its pages, one frame at a time on the headless display.
#include "kit/KBitmapFont.h"
#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "kit/platform/headless/Headless.h"
#include "play/HighScores.h"
#include "common/MenuAssets.h"
#include "shell/Shell.h"
#include "common/SoundSet.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/KitKeys.h"

#include <cstring>

namespace shelltest {
namespace {

// Matches all three channels exactly, with no tolerance, so the pixels tested must lie in flat
// fills and not on blended edges.
bool Is(Headless::Rgb pixel, Colour c) { return pixel == Headless::Rgb{c.r, c.g, c.b}; }

class MenuTest : public ShellTest {
protected:
    // The order matters: the menu files are written before anything loads them, and the screen
    // exists before the sounds and pictures are loaded.
    void SetUp() override {
        ShellTest::SetUp();
        WriteMenuFiles();
        screen = new KScreen();
        screen->CreateGameWindow(640, 480, 16, true, "Zirp");
        LoadSoundSet();
        LoadMenuAssets();
    }
    // Assets go before the screen they were loaded under. menuFont is a global that outlives the
    // fixture, so it is nulled after the delete to keep the next test from seeing a dangling
    // pointer.
    void TearDown() override {
        FreeMenuAssets();
        delete menuFont;
        menuFont = nullptr;
        FreeSoundSet();
        delete screen;
        ShellTest::TearDown();
    }
    // One menu frame as the main loop draws it, with the pointer and button given.
    MenuResult Frame(int x, int y, bool button) {
        Headless::SetMouse(x, y);
        Headless::SetMouseButton(button);
        KGraphic::ResetView();
        // Repainting the whole background wipes the previous frame's highlights, so a pixel read
        // afterwards shows what this frame drew.
        menuPicture->Blit(0, 0, 640, 480, 0, 0);
        return RunMainMenu();
    }
    // Counts over the whole list of played sounds, so a test that has clicked before must compare
    // with an earlier count.
    int Clicks() const {
        int clicks = 0;
        for (const auto& sound : Headless::PlayedSounds())
            if (sound.path.find("click.wav") != std::string::npos) ++clicks;
        return clicks;
    }

    KScreen* screen = nullptr;
};

struct HitCase {
    int x, y;
    MenuPage page;  // the page open after the press, starting from the options page
    MenuResult result;
};

TEST_F(MenuTest, ItemsAreHitInclusivelyAndOpenTheirPageWhilePressed) {
    // The setup item takes x 415 to 533 with both ends included: 414 and 534 miss. The play area's
    // left edge depends on the height: at y 346 x 467 hits and 466 misses, while lower down, at y
    // 399, x 437 already hits.
    const HitCase cases[] = {
        {415, 137, MenuPage::Setup, MenuResult::None},          {533, 160, MenuPage::Setup, MenuResult::None},
        {414, 137, MenuPage::Options, MenuResult::None},        {534, 160, MenuPage::Options, MenuResult::None},
        {415, 164, MenuPage::Panel, MenuResult::PanelPage},     {561, 245, MenuPage::Scores, MenuResult::ScoresPage},
        {509, 274, MenuPage::Credits, MenuResult::CreditsPage}, {470, 301, MenuPage::Quitting, MenuResult::Quit},
        {437, 399, MenuPage::Options, MenuResult::Play},        {467, 346, MenuPage::Options, MenuResult::Play},
        {436, 390, MenuPage::Options, MenuResult::None},        {466, 346, MenuPage::Options, MenuResult::None},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        menuPage = MenuPage::Options;
        // The previous case left the button down. Without this reset the next frame would count as
        // holding, and no click would be heard.
        prevButton = false;
        const int clicksBefore = Clicks();
        EXPECT_EQ(Frame(c.x, c.y, true), c.result);
        EXPECT_EQ(menuPage, c.page);
        // The misses expect a click too: the sound belongs to the press, not to the item under it.
        EXPECT_EQ(Clicks(), clicksBefore + 1);
    }
}

TEST_F(MenuTest, WithoutTheButtonAnItemOnlyLightsUp) {
    menuPage = MenuPage::Options;
    EXPECT_EQ(Frame(420, 140, false), MenuResult::None);
    EXPECT_EQ(menuPage, MenuPage::Options);
    EXPECT_TRUE(Is(Headless::ReadPixel(420, 140), kLitItem));  // the pointed item
    EXPECT_TRUE(Is(Headless::ReadPixel(420, 200), kLitItem));  // the open page's item
    EXPECT_TRUE(Is(Headless::ReadPixel(420, 170), kPlainMenu));
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(MenuTest, OnePressClicksOnceAtTwiceTheVolumeAndHoldingKeepsThePage) {
    Prefs::volume = 40;
    // Five frames with the button down make a single press, so one click is expected and not five.
    for (int frame = 0; frame < 5; ++frame) Frame(430, 230, true);
    EXPECT_EQ(menuPage, MenuPage::Scores);
    ASSERT_EQ(Clicks(), 1);
    EXPECT_EQ(Headless::PlayedSounds().back().volume, 80);
    // A frame with the button up has to come between, or the next one would only continue the old
    // press.
    Frame(430, 230, false);
    Frame(10, 10, true);  // a new press anywhere clicks again
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(menuPage, MenuPage::Scores);
}

struct SetupCase {
    const char* what;
    int x, y;
    int32_t mode, difficulty;  // after the press, from mode 1 and difficulty 1
};

TEST_F(MenuTest, SetupPageChoosesTheFirstRowAndBoxUnderThePointer) {
    const SetupCase cases[] = {
        {"last pixel of the relaxed row", 360, 334, 3, 1},
        {"just below it", 360, 335, 1, 1},
        {"between two rows", 200, 180, 1, 1},
        {"first row", 105, 138, 0, 1},
        {"between the first two boxes", 189, 370, 1, 1},
        {"easy box", 131, 359, 1, 0},
        {"hard box", 345, 385, 1, 2},
    };
    // The button is never released between cases, so rows and boxes must answer to a held button
    // and not just to a new press. Mode and difficulty go back to 1 each time, which makes a miss
    // show as 1, 1.
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.what);
        menuPage = MenuPage::Setup;
        Prefs::mode = 1;
        Prefs::difficulty = 1;
        Frame(c.x, c.y, true);
        EXPECT_EQ(Prefs::mode, c.mode);
        EXPECT_EQ(Prefs::difficulty, c.difficulty);
    }
}

TEST_F(MenuTest, ModeRowsDoNothingOnAnotherPage) {
    for (MenuPage page : {MenuPage::Panel, MenuPage::Options, MenuPage::Scores, MenuPage::Credits}) {
        menuPage = page;
        Prefs::mode = 1;
        Prefs::difficulty = 1;
        Frame(200, 300, true);
        Frame(140, 370, true);  // the easy box, clear of the credits links
        EXPECT_EQ(Prefs::mode, 1);
        EXPECT_EQ(Prefs::difficulty, 1);
    }
}

// The mouse stays at rest in a corner while the keys drive the menu.
class MenuKeysTest : public MenuTest {
protected:
    // Runs one frame with the key down and one with it up, so that two calls with the same key are
    // two presses. The result may come from either frame; the first one that is not None wins.
    MenuResult Key(uint8_t key) {
        testkeys::SetKitKey(key, true);
        const MenuResult result = Frame(10, 10, false);
        testkeys::SetKitKey(key, false);
        const MenuResult after = Frame(10, 10, false);
        return result != MenuResult::None ? result : after;
    }
    // A threshold instead of an exact colour: strong red with little blue passes, while white
    // fails on its blue channel.
    static bool Warm(Headless::Rgb pixel) { return pixel.r > 200 && pixel.b < 120; }
};

TEST_F(MenuKeysTest, ArrowsWalkTheItemsAndReturnActsAsAClickThere) {
    menuPage = MenuPage::Options;
    // This frame puts the pointer in its corner first, so the key frames that follow show no mouse
    // movement.
    Frame(10, 10, false);
    EXPECT_EQ(Key(KKey::Down), MenuResult::None);  // takes the menu, on the open page's item
    EXPECT_EQ(Key(KKey::Down), MenuResult::None);
    EXPECT_TRUE(Is(Headless::ReadPixel(420, 230), kLitItem)) << "the focused item lights up";
    EXPECT_EQ(menuPage, MenuPage::Options) << "moving the focus opens nothing";
    const int clicks = Clicks();
    EXPECT_EQ(Key(KKey::Return), MenuResult::ScoresPage);
    EXPECT_EQ(menuPage, MenuPage::Scores);
    EXPECT_EQ(Clicks(), clicks + 1);
    // From the scores item this step lands on credits; the next three go to quit, to play, and
    // nowhere.
    Key(KKey::Down);
    Key(KKey::Down);  // quit
    Key(KKey::Down);  // play
    Key(KKey::Down);  // held at the last stop
    EXPECT_EQ(Key(KKey::Return), MenuResult::Play);
    Key(KKey::Up);
    // The focus stayed on play after Return, so one Up is enough to reach quit.
    EXPECT_EQ(Key(KKey::Return), MenuResult::Quit);
}

TEST_F(MenuKeysTest, TheSetupPageAndTheTabsAreChosenFromTheKeyboard) {
    menuPage = MenuPage::Setup;
    Prefs::mode = 1;
    Prefs::difficulty = 1;
    Frame(10, 10, false);
    Key(KKey::Up);  // takes the menu on the setup item
    Key(KKey::Up);  // the difficulty row, at the chosen box
    Key(KKey::Left);
    Key(KKey::Left);  // held at the row's first box
    // The pixel just left of the box's art is read, because the focus outline is drawn outside the
    // box.
    EXPECT_TRUE(Warm(Headless::ReadPixel(DifficultyPillArt(0).x1 - 1, 372))) << "the focus is outlined";
    EXPECT_FALSE(Warm(Headless::ReadPixel(DifficultyPillArt(1).x1 - 1, 372)));
    Key(KKey::Return);
    EXPECT_EQ(Prefs::difficulty, 0);
    Key(KKey::Up);  // the relaxed row
    Key(KKey::Return);
    EXPECT_EQ(Prefs::mode, 3);
    // Choosing a mode must leave the difficulty picked before it alone.
    EXPECT_EQ(Prefs::difficulty, 0);

    menuPage = MenuPage::Scores;
    Prefs::scoreTab = 2;
    // The focus the page no longer has goes to its item, the fourth; the tab row lies
    // above the first item, and the focus comes onto it at the shown tab.
    for (int up = 0; up < 4; ++up) Key(KKey::Up);
    // The four Ups went to the third, second and first items and then to the tab row at tab 2.
    // Right moves on to tab 3, which Return stores.
    Key(KKey::Right);
    Key(KKey::Return);
    EXPECT_EQ(Prefs::scoreTab, 3);
}

TEST_F(MenuKeysTest, TheMouseTakesTheMenuBack) {
    menuPage = MenuPage::Options;
    Frame(10, 10, false);
    Key(KKey::Down);
    Key(KKey::Down);
    // Moved, the mouse is the pointer again: Return does nothing, the mouse's press counts.
    Frame(12, 10, false);
    // The second Down had put the focus on the scores item, so if the keys still had the menu this
    // would return ScoresPage.
    EXPECT_EQ(Key(KKey::Return), MenuResult::None);
    EXPECT_EQ(menuPage, MenuPage::Options);
    EXPECT_FALSE(Is(Headless::ReadPixel(420, 230), kLitItem));
    EXPECT_EQ(Frame(420, 170, true), MenuResult::PanelPage);
    // A press without a move takes it back too.
    Frame(420, 170, false);
    Key(KKey::Down);
    EXPECT_EQ(Frame(420, 170, true), MenuResult::PanelPage);
}

TEST_F(MenuTest, SliderSetsTheVolumeWithinItsStrictBounds) {
    struct SliderCase {
        int y;
        int32_t volume;
    };
    // The position is y - 227 and the volume 110 minus the position, with results below 5 stored
    // as 0. So y 332 gives position 105 and volume 5, while y 333 gives 106, and the 4 left over
    // becomes 0. The case with y 282 must stay last: the checks after the loop expect its
    // position, 55.
    const SliderCase cases[] = {{228, 109}, {336, 0}, {333, 0}, {332, 5}, {282, 55}};
    menuPage = MenuPage::Options;
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.y);
        Frame(180, c.y, true);
        EXPECT_EQ(sliderPos, c.y - 227);
        EXPECT_EQ(Prefs::volume, c.volume);
    }
    // The bounds themselves are outside: the slider stays where it was.
    for (int y : {227, 337}) {
        Frame(180, y, true);
        EXPECT_EQ(sliderPos, 282 - 227);
    }
    // Both x values lie just outside the slider at a height that would otherwise count; a hit
    // would have moved it to 73.
    Frame(172, 300, true);
    Frame(195, 300, true);
    EXPECT_EQ(sliderPos, 282 - 227);
}

TEST_F(MenuTest, KnobStartsFromTheVolumeTheFirstTimeThePageRuns) {
    menuPage = MenuPage::Options;
    Frame(10, 10, false);
    // With the volume as 110 minus the position, 10 corresponds to a volume of 100.
    EXPECT_EQ(sliderPos, 10);
    // The 16 x 15 knob at (176, 227).
    EXPECT_TRUE(Is(Headless::ReadPixel(176, 227), kKnob));
    // The far corner is included: 176 + 15 = 191 and 227 + 14 = 241. The two reads after it are
    // one pixel above and one to the right of the knob.
    EXPECT_TRUE(Is(Headless::ReadPixel(191, 241), kKnob));
    EXPECT_FALSE(Is(Headless::ReadPixel(176, 226), kKnob));
    EXPECT_FALSE(Is(Headless::ReadPixel(192, 241), kKnob));
}

TEST_F(MenuTest, AStoredVolumeOf500PutsTheKnobAboveTheScreenAndHolds110) {
    Prefs::volume = 500;
    menuPage = MenuPage::Options;
    // The position comes from the stored volume, 110 - 500 = -390, and the volume is then held at
    // 110. Later frames must not derive the position again, since 110 would turn it into 0.
    for (int frame = 0; frame < 3; ++frame) {
        Frame(10, 10, false);
        EXPECT_EQ(sliderPos, -390);
        EXPECT_EQ(Prefs::volume, 110);
    }
    // Column 180 runs through the knob's columns, 176 to 191, so a knob visible at any height
    // would be found. ASSERT stops at the first such row.
    for (int y = 0; y < 480; ++y) ASSERT_FALSE(Is(Headless::ReadPixel(180, y), kKnob)) << y;
}

TEST_F(MenuTest, HoldingResetResetsTheTablesInEveryFrame) {
    menuPage = MenuPage::Options;
    for (int frame = 0; frame < 3; ++frame) {
        // The table is spoiled again before each frame, so every frame has to do its own reset
        // although the button was pressed only in the first.
        highScoreTables[1].entries[4].score = 123456 + frame;
        Frame(200, 160, true);
        EXPECT_EQ(std::memcmp(highScoreTables, defaultHighScores, sizeof highScoreTables), 0) << frame;
        EXPECT_TRUE(Is(Headless::ReadPixel(110, 140), kResetLitColour));
    }
    // On the strict edge nothing is reset.
    highScoreTables[0].entries[0].score = 1;
    // The button is still down from the loop, so only the position keeps these two frames from
    // resetting: x 101 is on the left edge and y 176 on the lower one.
    Frame(101, 160, true);
    Frame(200, 176, true);
    EXPECT_EQ(highScoreTables[0].entries[0].score, 1u);
}

TEST_F(MenuTest, ScoreTabsChooseTheTableAndAStoredTabIsClamped) {
    struct TabCase {
        const char* what;
        int32_t stored;
        int x, y;
        bool button;
        int32_t shown;
    };
    const TabCase cases[] = {
        {"press on the last tab", 0, 300, 125, true, 3},
        {"press on the first tab's corner", 2, 105, 117, true, 0},
        {"press between tabs 2 and 3", 1, 298, 125, true, 1},
        {"stored 7", 7, 10, 10, false, 3},
        {"stored -2", -2, 10, 10, false, 0},
    };
    menuPage = MenuPage::Scores;
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::scoreTab = c.stored;
        Frame(c.x, c.y, c.button);
        // The clamped tab is written back to the preference, not just used for drawing: a stored 7
        // becomes 3 and -2 becomes 0.
        EXPECT_EQ(Prefs::scoreTab, c.shown);
        const ScoreTab& tab = kScoreTabs[c.shown];
        // Two pixels in from the corner is inside the tab's fill.
        EXPECT_TRUE(Is(Headless::ReadPixel(tab.x + 2, tab.y + 2), TabColour(c.shown)));
    }
}

TEST_F(MenuTest, CreditsLinksOpenAndEndTheProgramOnlyInsideTheirStrictAreas) {
    menuPage = MenuPage::Credits;
    // The misses run before the hit, because a hit requests the end of the program and would spoil
    // the check made after each of them.
    for (auto [x, y] : {std::pair{161, 350}, {343, 350}, {200, 315}, {80, 200}, {260, 200}, {150, 250}}) {
        Frame(x, y, true);
        EXPECT_FALSE(KScreen::IsQuitRequested()) << x << ", " << y;
    }
    EXPECT_TRUE(Headless::OpenedLinks().empty());
    Frame(250, 398, true);
    // ASSERT, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(Headless::OpenedLinks().size(), 1u);
    EXPECT_EQ(Headless::OpenedLinks()[0], kMakerWebAddress);
    EXPECT_TRUE(KScreen::IsQuitRequested());
}

TEST_F(MenuTest, CreditsLinkThatNoHandlerOpensIsShownBeforeTheProgramEnds) {
    menuPage = MenuPage::Credits;
    Headless::SetLinksFail(true);
    const size_t boxesBefore = Headless::MessageBoxes().size();  // the fixture's missing pictures
    Frame(250, 398, true);
    // Exactly one more box is expected, and its text must hold the address so that the player can
    // still read it.
    ASSERT_EQ(Headless::MessageBoxes().size(), boxesBefore + 1);
    EXPECT_NE(Headless::MessageBoxes().back().text.find(kMakerWebAddress), std::string::npos);
    EXPECT_TRUE(KScreen::IsQuitRequested());
}

TEST_F(MenuTest, MailLinkCarriesTheSubject) {
    menuPage = MenuPage::Credits;
    Frame(81, 226, true);
    ASSERT_EQ(Headless::OpenedLinks().size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(Headless::OpenedLinks()[0].rfind("mailto:", 0), 0u);
    // The subject is expected with its spaces as they are, not percent-encoded.
    EXPECT_NE(Headless::OpenedLinks()[0].find("?subject=from zirp game"), std::string::npos);
    EXPECT_TRUE(KScreen::IsQuitRequested());
}

}  // namespace
}  // namespace shelltest
