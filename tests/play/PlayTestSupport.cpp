// Shared fixture of the play tests.
#include "PlayTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "kit/KBitmapFont.h"
#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "kit/KSystem.h"
#include "play/GlyphTables.h"
#include "play/HighScores.h"
#include "play/Play.h"
#include "common/PlayAssets.h"
#include "common/MenuAssets.h"
#include "common/MouseCursor.h"
#include "common/Prefs.h"
#include "common/SoundSet.h"
#include "testing/TestFiles.h"

namespace fs = std::filesystem;

namespace {
// With RunGame's default 100 ms a frame, a key tapped in the script is down for the polls of the
// next frame only; at 10 ms a frame it lasts about three.
constexpr uint32_t kTapHoldMs = 30;
constexpr int kTapMaxPolls = 1000;

std::string ExecutableFolder() {
    char path[4096];
    // readlink writes no terminator, so one byte of the buffer is kept for it.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = 0;
    return fs::path(path).parent_path().string();
}
}  // namespace

TestPicture::TestPicture(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}

// Takes in x1, y1 and leaves out x2, y2. Nothing is clipped, so the rectangle must lie within the
// picture. Filled pixels are opaque; untouched ones keep alpha 0.
void TestPicture::Fill(const KRect& r, uint8_t red, uint8_t green, uint8_t blue) {
    for (int y = r.y1; y < r.y2; ++y) {
        for (int x = r.x1; x < r.x2; ++x) {
            uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            p[0] = red, p[1] = green, p[2] = blue, p[3] = 255;
        }
    }
}

Headless::Rgb TestPicture::At(int x, int y) const {
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
}

bool TestPicture::WriteTga(const std::string& path) const {
    return testfiles::WriteTga(path, width, height, 32, [this](int x, int y) {
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        return testfiles::Rgba{p[0], p[1], p[2], p[3]};
    });
}

// The channels start at 40, 60 and 80 and stay below 240. 53 shares no factor with 200, so red
// alone repeats only after 200 indices. Index 0 gives 40, 60, 80 and index 1 gives 93, 157, 111. i
// must not be negative.
Headless::Rgb DistinctColour(int i) {
    return {uint8_t(40 + (i * 53) % 200), uint8_t(60 + (i * 97) % 180), uint8_t(80 + (i * 31) % 160)};
}

// PlayLoopTest also calls TearDown and SetUp by hand between cases, so the pair has to work
// repeatedly on one fixture object.
void PlayTest::SetUp() {
    Headless::Reset();

    temp_ = std::make_unique<testfiles::TempFolder>("play");
    folder_ = temp_->String();
    fs::create_directories(folder_ + "/data");
    const fs::path art = fs::path(ExecutableFolder()) / "data";
    hasArt_ = fs::exists(art / "ingame.tga");
    if (fs::exists(art)) {
        for (const auto& entry : fs::directory_iterator(art)) {
            const std::string name = entry.path().filename().string();
            // Score tables are the test's own.
            if (name == "s60" || name == "s5mn" || name == "smil" || name == "srelx") continue;
            // The art is linked, not copied: a test picture needs a name no art file has, or
            // writing it would write through the link.
            fs::create_symlink(entry.path(), fs::path(folder_) / "data" / name);
        }
    }
    Headless::SetProgramFolder(folder_);

    screen_ = new KScreen();
    screen_->CreateGameWindow(640, 480, 16, true, "Zirp");

    // The process-wide game records as a fresh program run has them.
    std::memset(pendingName, 0, sizeof pendingName);
    nameCursor = 0;
    cursorBlink = 0;
    RestartHighScores();
    ResetPrefs();
    ResetPlayState();
    cursorHidden = false;

    LoadSoundSet();
    menuFont = new KBitmapFont(KSystem::MakePath("data\\highscalp.tga"), kMenuAlphabetGlyphs);
    cursorPicture = new KGraphic();
    cursorPicture->LoadPicture(KSystem::MakePath("data\\mouse.tga"), true, false, true);
    Headless::SetPumpHook([this] { OnPump(); });
}

// The hooks go first because they refer to this fixture or to locals of a test.
void PlayTest::TearDown() {
    Headless::SetPresentHook(nullptr);
    Headless::SetPumpHook(nullptr);
    FreeSoundSet();
    delete menuFont;
    menuFont = nullptr;
    delete cursorPicture;
    cursorPicture = nullptr;
    delete screen_;
    screen_ = nullptr;
    temp_.reset();
}

void PlayTest::Tap(uint8_t key) {
    // A fresh press of a key still held keeps it down for its own full time.
    std::erase_if(releases_, [key](const PendingRelease& r) { return !r.mouse && r.key == key; });
    testkeys::SetKitKey(key, true);
    releases_.push_back({false, key, Headless::ClockUs() + kTapHoldMs * 1000, kTapMaxPolls});
}

void PlayTest::ClickAt(int x, int y) {
    std::erase_if(releases_, [](const PendingRelease& r) { return r.mouse; });
    Headless::SetMouse(x, y);
    Headless::SetMouseButton(true);
    releases_.push_back({true, 0, Headless::ClockUs() + kTapHoldMs * 1000, kTapMaxPolls});
}

void PlayTest::OnPump() {
    for (size_t i = 0; i < releases_.size();) {
        PendingRelease& r = releases_[i];
        // The poll count drops only while the deadline is still ahead; with the clock standing
        // still, a key is let go on its 1000th poll.
        if (Headless::ClockUs() >= r.deadlineUs || --r.pollsLeft <= 0) {
            if (r.mouse) {
                Headless::SetMouseButton(false);
            } else {
                testkeys::SetKitKey(r.key, false);
            }
            // Erasing moves the next entry into slot i, so i stays as it is; r must not be used
            // after this.
            releases_.erase(releases_.begin() + long(i));
        } else {
            ++i;
        }
    }
}

int PlayTest::RunGame(GameMode mode, const std::function<void(int)>& script, uint32_t msPerFrame, int maxFrames) {
    const int base = Headless::PresentCount();
    int playFrames = 0;
    framesOver_ = 0;
    Headless::SetPresentHook([&](int count) {
        // The base makes a second game in one test count from 1 again: with 100 presents before
        // it, present 142 is play frame 1.
        const int frame = count - base - kTransitionFrames;
        if (frame <= 0) return;
        playFrames = frame;
        // Updated before the script runs, so the script sees 1 in the frame that ended the game; a
        // new game in the same run sets it back to 0.
        framesOver_ = PlayState::gameOver ? framesOver_ + 1 : 0;
        Headless::AdvanceClockMs(msPerFrame);
        script(frame);
        if (frame >= maxFrames) {
            ADD_FAILURE() << "the game did not end within " << maxFrames << " frames";
            // Adding a failure does not stop the game, so a quit is requested as well.
            KScreen::RequestQuit();
        }
    });
    PlayGame(mode);
    // The hook refers to locals of this call, so it must not outlive it.
    Headless::SetPresentHook(nullptr);
    return playFrames;
}

void PlayTest::InstallMarkerOverlays() {
    struct Marker {
        // A reference to the global pointer, so that the new picture takes the place of the game's
        // own.
        KGraphic*& picture;
        Headless::Rgb colour;
        const char* file;
    };
    const Marker markers[] = {
        {PlayAssets::gameOverPicture, kGameOverMarker, "marker-gameover.tga"},
        {PlayAssets::nameEntryPicture, kNameEntryMarker, "marker-entername.tga"},
    };
    for (const Marker& m : markers) {
        TestPicture picture(200, 100);
        picture.Fill({0, 0, 200, 100}, m.colour.r, m.colour.g, m.colour.b);
        ASSERT_TRUE(picture.WriteTga(DataPath(m.file)));
        delete m.picture;
        m.picture = new KGraphic();
        ASSERT_TRUE(m.picture->LoadPicture(DataPath(m.file).c_str(), true, false, true));
    }
}

void PlayTest::InstallPlainAtlas() {
    TestPicture sheet(1024, 1024);
    sheet.Fill({0, 0, 1024, 1024}, 90, 90, 90);
    // A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_TRUE(sheet.WriteTga(DataPath("plain-atlas.tga")));
    delete PlayAssets::atlas;
    PlayAssets::atlas = new KGraphic();
    ASSERT_TRUE(PlayAssets::atlas->LoadPicture(DataPath("plain-atlas.tga").c_str(), true, false, true));
}
