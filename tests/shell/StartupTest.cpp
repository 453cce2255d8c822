// The whole run of the program on the headless twin: the start-up question, the
// start-up order, the menu's frames and games, and what shutdown writes.
#include <filesystem>

#include "kit/KControls.h"
#include "kit/KRect.h"
#include "kit/KScreen.h"
#include "kit/KSystem.h"
#include "kit/platform/headless/Headless.h"
#include "play/HighScores.h"
#include "common/PlayState.h"
#include "shell/DialogLayout.h"
#include "common/MenuAssets.h"
#include "shell/Shell.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/KitKeys.h"

namespace shelltest {
namespace {

using Headless::DialogAction;

// The player's answers, by the controls the shell lays out in its focus order.
DialogAction Press(DialogControl control) {
    int index = 0;
    while (kDialogFocusOrder[index] != control) ++index;
    return {DialogAction::Kind::Press, index};
}
const DialogAction kToggleBox = Press(DialogControl::FullScreenBox);
const DialogAction kHelp = Press(DialogControl::Help);
const DialogAction kOk = Press(DialogControl::Ok);
const DialogAction kQuit = Press(DialogControl::Quit);
const DialogAction kEscape = {DialogAction::Kind::Escape};
const DialogAction kClose = {DialogAction::Kind::Close};
const DialogAction kFailToOpen = {DialogAction::Kind::FailToOpen};
const int kBoxIndex = Press(DialogControl::FullScreenBox).control;

constexpr const char* kTableFiles[] = {"data/s60", "data/s5mn", "data/smil", "data/srelx"};
// The first black frame of the new display and the loading picture twice.
constexpr int kStartupPresents = 3;

class StartupTest : public ShellTest {
protected:
    // Runs the program; the script gets each menu or game frame's number (1 for the
    // first frame after start-up) and sets the input for the next one.
    void Run(std::function<void(int frame)> script) {
        Headless::SetPresentHook([script](int presents) {
            if (presents >= kStartupPresents) script(presents - kStartupPresents + 1);
        });
        EXPECT_EQ(RunZirp(), 0);
        Headless::SetPresentHook(nullptr);
    }
    static void EscapeOnFirstMenuFrame(int frame) {
        if (frame == 1) testkeys::SetKitKey(KKey::Escape, true);
    }
    std::vector<std::string> FailedLoads() const {
        std::vector<std::string> names;
        for (const auto& box : Headless::MessageBoxes()) {
            // The picture loaders name the file in the text, the BMP decoder in the caption.
            const std::string& path = box.text.find('/') != std::string::npos ? box.text : box.caption;
            const std::string name = std::filesystem::path(path).filename().string();
            if (names.empty() || names.back() != name) names.push_back(name);  // one load, two boxes
        }
        return names;
    }
    void ExpectSavedEverything() {
        EXPECT_EQ(ReadBytes(Program("prefs.raw")).size(), 16u);
        for (const char* table : kTableFiles) EXPECT_EQ(ReadBytes(Program(table)).size(), 324u) << table;
    }
};
// The runs that end in the start-up dialog, before any display (and GL context) is made.
using StartupDialogTest = StartupTest;

TEST_F(StartupDialogTest, QuitInTheDialogWritesOnlyTheWindowMode) {
    struct QuitCase {
        const char* what;
        std::vector<uint8_t> windowModeFile;  // empty: none
        DialogAction leave;
        uint8_t written;
    };
    const QuitCase cases[] = {
        {"no file", {}, kQuit, 1},
        {"full screen", {0}, kQuit, 0},
        {"2 is written back as 2", {2}, kQuit, 2},
        {"the window's close box", {0}, kClose, 0},
    };
    const std::vector<uint8_t> prefs = {1, 2, 3, 4, 5, 6, 7, 8};
    WriteBytes(Program("prefs.raw"), prefs);
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Current("fullscreen.stt"));
        if (!c.windowModeFile.empty()) WriteBytes(Current("fullscreen.stt"), c.windowModeFile);
        ResetShellState();
        // Ticking the box changes nothing when the player then quits.
        Headless::SetDialogScript({kToggleBox, c.leave});
        EXPECT_EQ(RunZirp(), 0);
        EXPECT_EQ(ReadBytes(Current("fullscreen.stt")), std::vector<uint8_t>{c.written});
        EXPECT_EQ(ReadBytes(Program("prefs.raw")), prefs);
        for (const char* table : kTableFiles) EXPECT_FALSE(Exists(Program(table)));
        EXPECT_EQ(Headless::PresentCount(), 0);
        EXPECT_FALSE(Headless::IsAudioOpen());
    }
    EXPECT_EQ(std::filesystem::directory_iterator(currentFolder)->path().filename(), "fullscreen.stt");
}

TEST_F(StartupTest, DialogShowsTheStoredChoiceAndOkTakesTheBox) {
    struct OkCase {
        const char* what;
        uint8_t stored;
        std::vector<DialogAction> script;
        bool checkedAtOpen;
        uint8_t written;
    };
    const OkCase cases[] = {
        {"full screen kept", 0, {kOk}, true, 0},
        {"window kept", 1, {kOk}, false, 1},
        {"box ticked", 2, {kToggleBox, kOk}, false, 0},
        {"box cleared", 0, {kToggleBox, kEscape, kOk}, true, 1},
        {"the dialog could not be shown: the stored choice goes on", 2, {kFailToOpen}, false, 2},
    };
    for (const OkCase& c : cases) {
        SCOPED_TRACE(c.what);
        Headless::ResetStartupDialog();
        ResetShellState();
        WriteBytes(Current("fullscreen.stt"), {c.stored});
        Headless::SetDialogScript(c.script);
        Run(EscapeOnFirstMenuFrame);
        ASSERT_EQ(Headless::StartupDialogs().size(), 1u);
        EXPECT_EQ(Headless::StartupDialogs()[0].caption, "Welcome to Zirp !");
        EXPECT_EQ(Headless::StartupDialogs()[0].iconPath, Program("resources/icon.bmp"));
        EXPECT_EQ(Headless::StartupDialogs()[0].checkedAtOpen[kBoxIndex], c.checkedAtOpen);
        EXPECT_EQ(ReadBytes(Current("fullscreen.stt")), std::vector<uint8_t>{c.written});
        Headless::Reset();
        Headless::SetProgramFolder(programFolder);
    }
}

// The platform knows nothing of the dialog but what the request says: every control
// in focus order, with its kind, its rectangle on the face and its pictures' corner.
TEST_F(StartupDialogTest, DialogRequestDescribesEveryControlInFocusOrder) {
    struct Expected {
        const char* what;
        bool isCheckBox;
        int press;  // 0 call, 1 accept, 2 cancel
        KRect onFace;
        int partX;
        bool hasCall;
    };
    const Expected expected[] = {
        {"full-screen box", true, 0, {184, 118, 364, 146}, 552, false},
        {"Ok", false, 1, {284, 172, 364, 200}, 368, false},
        {"Quit", false, 2, {188, 172, 268, 200}, 184, false},
        {"Help", false, 0, {12, 172, 92, 200}, 0, true},
    };
    Headless::SetDialogScript({kQuit});
    RunZirp();
    ASSERT_EQ(Headless::StartupDialogs().size(), 1u);
    const Headless::DialogRecord& dialog = Headless::StartupDialogs()[0];
    EXPECT_EQ(dialog.facePath, Program("resources/dialogface.bmp"));
    EXPECT_EQ(dialog.partsPath, Program("resources/dialogparts.bmp"));
    EXPECT_EQ(dialog.width, 376);
    EXPECT_EQ(dialog.height, 212);
    EXPECT_EQ(dialog.partStateStepY, 32);
    ASSERT_EQ(dialog.controls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const Headless::DialogRecord::Control& c = dialog.controls[i];
        SCOPED_TRACE(e.what);
        EXPECT_EQ(c.isCheckBox, e.isCheckBox);
        if (!e.isCheckBox) {
            EXPECT_EQ(c.press, e.press);
        }
        EXPECT_EQ(c.x1, e.onFace.x1);
        EXPECT_EQ(c.y1, e.onFace.y1);
        EXPECT_EQ(c.x2, e.onFace.x2);
        EXPECT_EQ(c.y2, e.onFace.y2);
        EXPECT_EQ(c.partX, e.partX);
        EXPECT_EQ(c.partY, 0);
        EXPECT_EQ(c.hasCall, e.hasCall);
    }
}

TEST_F(StartupDialogTest, HelpOpensTheHelpPageAndTheDialogStaysOpen) {
    Headless::SetDialogScript({kHelp, kHelp, kQuit});
    RunZirp();
    ASSERT_EQ(Headless::OpenedLinks().size(), 2u);
    EXPECT_EQ(Headless::OpenedLinks()[0], Program("data/help/index.html"));
    EXPECT_EQ(Headless::StartupDialogs()[0].result, 0);
    EXPECT_TRUE(Headless::MessageBoxes().empty());
}

TEST_F(StartupTest, HelpThatNoHandlerOpensSaysWhereThePageIs) {
    Headless::SetLinksFail(true);
    Headless::SetDialogScript({kHelp, kQuit});
    RunZirp();
    ASSERT_EQ(Headless::MessageBoxes().size(), 1u);
    EXPECT_NE(Headless::MessageBoxes()[0].text.find(Program("data/help/index.html")), std::string::npos)
        << Headless::MessageBoxes()[0].text;
    EXPECT_EQ(Headless::StartupDialogs()[0].result, 0);  // the dialog stayed up for the Quit
}

TEST_F(StartupTest, LoadsInItsOrderAndSavesAtShutdown) {
    // Nothing but the settings: every picture's failed load is reported in turn.
    WriteBytes(Program("prefs.raw"), {60, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    // While the loading picture is up in both buffers, nothing after it has started yet.
    size_t boxesWhileLoading = 0;
    bool audioWhileLoading = true;
    Run([&](int frame) {
        if (frame == 1) {
            boxesWhileLoading = FailedLoads().size();
            audioWhileLoading = Headless::IsAudioOpen();
        }
        EscapeOnFirstMenuFrame(frame);
    });
    EXPECT_EQ(boxesWhileLoading, 1u);
    EXPECT_FALSE(audioWhileLoading);
    const std::vector<std::string> expected = {"loading.bmp", "mouse.tga", "menu.tga", "credits.tga", "highscalp.tga"};
    EXPECT_EQ(FailedLoads(), expected);
    EXPECT_EQ(Headless::AudioOpenCount(), 1);
    EXPECT_FALSE(Headless::IsAudioOpen());  // the sound set was freed
    // Escape at the first menu frame: that frame is never shown.
    EXPECT_EQ(Headless::PresentCount(), kStartupPresents);
    ExpectSavedEverything();
    EXPECT_EQ(ReadBytes(Program("prefs.raw")), (std::vector<uint8_t>{60, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_TRUE(Headless::IsSystemCursorVisible());
}

TEST_F(StartupTest, ShutdownCreatesMissingFilesWithTheDefaults) {
    Run(EscapeOnFirstMenuFrame);
    EXPECT_EQ(ReadBytes(Program("prefs.raw")),
              (std::vector<uint8_t>{100, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ReadBytes(Program("data/s60")).size(), 324u);
}

// Installed: the program's data under the prefix, the player's files per user, read
// and written in the same formats, and nothing written to the prefix or the current folder.
TEST_F(StartupTest, AnInstalledGameKeepsThePlayersFilesInTheirOwnFolder) {
    namespace fs = std::filesystem;
    const std::string prefix = programFolder + "/../prefix", home = programFolder + "/../home";
    const std::string bin = prefix + "/bin", data = bin + "/" + ZIRP_INSTALLED_DATA_FROM_PROGRAM;
    fs::create_directories(bin);
    fs::create_directories(data + "/data");
    fs::create_directories(home + "/zirp");
    const Colour orange = {200, 100, 50};
    WriteBmp(data + "/data/loading.bmp", 8, 8, orange);
    const std::vector<uint8_t> prefs = {60, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    WriteBytes(home + "/zirp/prefs.raw", prefs);
    WriteBytes(home + "/zirp/fullscreen.stt", {1});
    Headless::SetProgramFolder(bin);
    Headless::SetUserDataHome(home);
    KSystem::FindProgramFolder();
    Headless::SetDialogScript({kToggleBox, kOk});

    Run(EscapeOnFirstMenuFrame);
    for (const auto& box : Headless::MessageBoxes())  // the data came from the prefix
        EXPECT_EQ(box.text.find("loading.bmp"), std::string::npos) << box.text;
    EXPECT_EQ(ReadBytes(home + "/zirp/prefs.raw"), prefs);
    EXPECT_EQ(ReadBytes(home + "/zirp/fullscreen.stt"), std::vector<uint8_t>{0});  // full screen ticked
    for (const char* table : kTableFiles) EXPECT_EQ(ReadBytes(home + "/zirp/" + table).size(), 324u) << table;
    std::vector<std::string> written;
    for (const std::string& folder : {prefix, currentFolder, programFolder})
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) written.push_back(entry.path().lexically_normal().string());
    EXPECT_EQ(written, std::vector<std::string>{fs::path(data + "/data/loading.bmp").lexically_normal().string()});
}

// Installed, with a per-user folder that cannot be used: one line on stderr, the one
// box at the end, and nothing written beside the program or in the current folder.
TEST_F(StartupTest, AnInstalledGameWithoutAUsableFolderOfItsOwnSavesNothingElsewhere) {
    namespace fs = std::filesystem;
    const std::string prefix = programFolder + "/../prefix", bin = prefix + "/bin";
    const std::string data = bin + "/" + ZIRP_INSTALLED_DATA_FROM_PROGRAM;
    fs::create_directories(bin);
    fs::create_directories(data + "/data");
    const std::string fileInTheWay = programFolder + "/../a-file";
    WriteBytes(fileInTheWay, {1});
    struct Case {
        const char* what;
        std::string home;
        const char* reason;
    } cases[] = {
        {"a path too long for the system", programFolder + "/../" + std::string(4266, 'x'), "File name too long"},
        {"a file where a folder belongs", fileInTheWay + "/home", "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Headless::Reset();
        Headless::SetProgramFolder(bin);
        Headless::SetUserDataHome(c.home);
        testing::internal::CaptureStderr();
        KSystem::FindProgramFolder();
        Run(EscapeOnFirstMenuFrame);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(KSystem::IsInstalled());
        size_t lines = 0;
        for (size_t at = 0; (at = err.find("Zirp: ", at)) != std::string::npos; ++at) ++lines;
        EXPECT_EQ(lines, 1u) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_LT(err.size(), 400u);  // the long path is cut for showing
        int told = 0;
        for (const auto& box : Headless::MessageBoxes()) {
            if (box.caption != "Zirp could not save") continue;
            ++told;
            EXPECT_NE(box.text.find("cannot be used (" + std::string(c.reason) + "): nothing will be saved"),
                      std::string::npos)
                << box.text;
            // A box does not wrap: no line of it runs wider than a screen.
            for (size_t start = 0, end; start < box.text.size(); start = end + 1) {
                end = std::min(box.text.find('\n', start), box.text.size());
                EXPECT_LT(end - start, 100u) << box.text;
            }
        }
        EXPECT_EQ(told, 1);
        std::vector<std::string> written;
        for (const std::string& folder : {prefix, currentFolder, programFolder})
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                if (entry.is_regular_file()) written.push_back(entry.path().filename().string());
        EXPECT_EQ(written, std::vector<std::string>{});
    }
}

TEST_F(StartupTest, LoadingPictureIsCentredInBothBuffers) {
    const Colour orange = {200, 100, 50};
    WriteBmp(Program("data/loading.bmp"), 101, 51, orange);
    const Headless::Rgb picture = {orange.r, orange.g, orange.b}, black = {0, 0, 0};
    int checked = 0;
    Headless::SetPresentHook([&](int presents) {
        if (presents == 2 || presents == 3) {
            EXPECT_EQ(Headless::ReadPixel(269, 214), picture) << presents;
            EXPECT_EQ(Headless::ReadPixel(369, 264), picture) << presents;
            EXPECT_EQ(Headless::ReadPixel(268, 214), black) << presents;
            EXPECT_EQ(Headless::ReadPixel(269, 213), black) << presents;
            EXPECT_EQ(Headless::ReadPixel(370, 264), black) << presents;
            EXPECT_EQ(Headless::ReadPixel(369, 265), black) << presents;
            ++checked;
        }
        if (presents == 3) testkeys::SetKitKey(KKey::Escape, true);
    });
    RunZirp();
    EXPECT_EQ(checked, 2);
}

// A key let go before the next frame polls it still counts: tapped in no time at
// all, Escape and the quit item's click end the menu at the next frame.
TEST_F(StartupTest, TapsShorterThanAFrameEndTheMenu) {
    for (const bool click : {false, true}) {
        for (const int tapFrame : {2, 3, 8, 21}) {  // the menu polls from frame 2
            TearDown();  // a fresh program folder for each run
            SetUp();
            WriteMenuFiles();
            int framesAfterTap = 0;
            Run([&](int frame) {
                if (frame == tapFrame) {
                    if (click) {
                        Headless::SetMouse(440, 290);  // the quit item
                        Headless::SetMouseButton(true);
                        Headless::SetMouseButton(false);
                    } else {
                        testkeys::SetKitKey(KKey::Escape, true);
                        testkeys::SetKitKey(KKey::Escape, false);
                    }
                }
                if (frame > tapFrame && ++framesAfterTap == 30) Headless::PushQuitEvent();  // the tap was lost
            });
            const int shown = Headless::PresentCount() - kStartupPresents + 1;
            EXPECT_EQ(shown, tapFrame) << (click ? "click" : "Escape") << " at frame " << tapFrame;
            EXPECT_EQ(framesAfterTap, 0);
            ExpectSavedEverything();
        }
    }
}

// F11 and Alt+Enter switch at any frame, once a press however long it is held, and
// the mode is kept for the next start; Enter alone, or Alt alone, switches nothing.
TEST_F(StartupTest, WindowModeKeysSwitchAtOnceAndAreKept) {
    const auto tap = [](std::initializer_list<uint8_t> keys) {
        for (uint8_t key : keys) testkeys::SetKitKey(key, true);
        for (uint8_t key : keys) testkeys::SetKitKey(key, false);
    };
    std::vector<bool> windowedAt;
    std::vector<std::vector<uint8_t>> filesAt;
    Run([&](int frame) {
        windowedAt.push_back(Headless::IsWindowed());
        filesAt.push_back(ReadBytes(Current("fullscreen.stt")));
        switch (frame) {
            case 2: tap({KKey::F11}); break;                       // to the full screen
            case 4: testkeys::SetKitKey(KKey::F11, true); break;   // back, held for frames
            case 8: testkeys::SetKitKey(KKey::F11, false); break;
            case 10: tap({KKey::Return}); break;
            case 12: testkeys::SetKitKey(KKey::Alt, true); break;  // Alt held, then Enter
            case 14: tap({KKey::Return}); break;                   // to the full screen
            case 16: testkeys::SetKitKey(KKey::Alt, false); break;
            case 18: KScreen::RequestQuit(); break;
        }
    });
    // Index i holds what frame i + 1 showed.
    const std::vector<bool> expected = {true, true, false, false, true, true, true, true, true,
                                        true, true, true, true, true, false, false, false, false};
    EXPECT_EQ(windowedAt, expected);
    EXPECT_EQ(filesAt[3], std::vector<uint8_t>{0});
    EXPECT_EQ(filesAt[5], std::vector<uint8_t>{1});
    EXPECT_EQ(ReadBytes(Current("fullscreen.stt")), std::vector<uint8_t>{0});
}

TEST_F(StartupTest, TheQuitItemEndsAfterItsFrameWithEverythingSaved) {
    WriteMenuFiles();
    Run([](int frame) {
        if (frame == 2) {
            Headless::SetMouse(440, 290);
            Headless::SetMouseButton(true);
        }
    });
    // The first menu frame is shown; the second, with the press, is not.
    EXPECT_EQ(Headless::PresentCount(), kStartupPresents + 1);
    ExpectSavedEverything();
}

TEST_F(StartupTest, AfterAGameTheMenuComesBackAsItWas) {
    WriteMenuFiles();
    Prefs::mode = 2;
    Prefs::difficulty = 0;
    WriteBytes(Program("prefs.raw"), {100, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    int leftGameAt = 0, menuFramesAfterGame = 0;
    bool played = false;
    Run([&](int frame) {
        if (frame == 1) {  // open the high-score page
            Headless::SetMouse(430, 230);
            Headless::SetMouseButton(true);
        } else if (frame == 3) {  // press play, the button still held
            Headless::SetMouse(480, 390);
        } else if (frame == 10) {
            Headless::SetMouseButton(false);
            played = PlayState::mode == GameMode::Million && menuPicture == nullptr;
        } else if (frame == 70) {  // the leave button under the board
            Headless::SetMouse(300, 450);
            Headless::SetMouseButton(true);
        } else if (frame == 71) {
            Headless::SetMouseButton(false);
            Headless::SetMouse(10, 10);
        } else if (frame > 71 && menuPicture != nullptr && ++menuFramesAfterGame == 50) {
            leftGameAt = frame;
            testkeys::SetKitKey(KKey::Escape, true);
        } else if (frame > 400) {
            KScreen::RequestQuit();
        }
    });
    EXPECT_TRUE(played);
    EXPECT_GT(leftGameAt, 0);
    EXPECT_EQ(menuPage, MenuPage::Scores);
    EXPECT_EQ(Prefs::mode, 2);
    EXPECT_EQ(Prefs::difficulty, 0);
    ExpectSavedEverything();
}

// A message box is a window of its own: a release made over it never reaches the
// game's window. The game must not go on believing the button held, or the menu
// it comes back to starts the next game at once under a pointer left over "play",
// broken picture, boxes and all, and Escape can never end the program.
TEST_F(StartupTest, AReleaseTakenByAnErrorBoxStartsNoFurtherGame) {
    WriteMenuFiles();
    WriteBytes(Program("data/ingame.tga"), {'G', 'A', 'R', 'B', 'A', 'G', 'E'});
    int gameStarts = 0, lastFrame = 0;
    Headless::SetMessageBoxHook([&](const Headless::MessageBoxRecord& box) {
        if (box.caption != "Picture header is incomplete") return;
        ++gameStarts;
        Headless::SetMouseButton(false);  // released over the box
    });
    uint64_t releaseEscapeAtUs = 0;
    Headless::SetPumpHook([&] {
        if (releaseEscapeAtUs != 0 && Headless::ClockUs() >= releaseEscapeAtUs) {
            testkeys::SetKitKey(KKey::Escape, false);
            releaseEscapeAtUs = 0;
        }
    });
    auto tapEscape = [&] {
        testkeys::SetKitKey(KKey::Escape, true);
        releaseEscapeAtUs = Headless::ClockUs() + 30000;
    };
    Run([&](int frame) {
        lastFrame = frame;
        if (frame == 1) {  // press play; the pointer stays over it
            Headless::SetMouse(480, 390);
            Headless::SetMouseButton(true);
        } else if (frame == 120) {
            tapEscape();  // leaves the game
        } else if (frame == 300) {
            tapEscape();  // on the menu: ends the program
        } else if (frame > 400) {
            KScreen::RequestQuit();
        }
    });
    Headless::SetMessageBoxHook(nullptr);
    EXPECT_EQ(gameStarts, 1);
    EXPECT_LT(lastFrame, 400) << "Escape on the menu did not end the program";
}

TEST_F(StartupTest, ClosingTheWindowDuringAGameEndsWithoutTheMenu) {
    WriteMenuFiles();
    int closedAt = 0;
    Run([&](int frame) {
        if (frame == 1) {
            Headless::SetMouse(480, 390);
            Headless::SetMouseButton(true);
        } else if (frame == 2) {
            Headless::SetMouseButton(false);
        } else if (frame == 60) {
            Headless::PushQuitEvent();
            closedAt = Headless::PresentCount();
        }
    });
    ASSERT_GT(closedAt, 0);
    EXPECT_LE(Headless::PresentCount(), closedAt + 1);
    ExpectSavedEverything();
}

}  // namespace
}  // namespace shelltest
