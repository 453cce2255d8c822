// Plays one scripted session of the whole program on the headless platform, with the
// renderer ZIRP_RENDERER names, and writes every present's changed part on stdout:
// the start-up dialog, every menu page, the transition into a game with specials,
// moves with their cascades, a hint, a pause, the clock running out, the name entry
// and the transition back. Read by RendererComparisonTest, which plays it on both
// renderers at once and compares the frames.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardLocal.h"
#include "kit/KCompositor.h"
#include "kit/KControls.h"
#include "kit/KScreen.h"
#include "kit/platform/headless/Headless.h"
#include "common/PlayAssets.h"
#include "common/PlayState.h"
#include "common/MenuAssets.h"
#include "shell/Shell.h"
#include "tests/shell/SessionStream.h"
#include "tests/support/KitKeys.h"
#include "testing/RunMoves.h"
#include "testing/ProgramCopy.h"
#include "testing/TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLastPresent = 4000;         // the session is over long before
constexpr uint32_t kExtraMsPerFrame = 40;  // the game's clock runs out in about a thousand frames
constexpr int kFramesBetweenMoves = 24;


// A click at frame point (x, y): the button goes down now and up two frames later.
struct Clicks {
    std::map<int, std::pair<int, int>> downs;
    void At(int present, int x, int y) { downs[present] = {x, y}; }
    void Step(int present) {
        if (auto found = downs.find(present); found != downs.end()) {
            Headless::SetMouse(found->second.first, found->second.second);
            Headless::SetMouseButton(true);
        } else if (downs.count(present - 2)) {
            Headless::SetMouseButton(false);
        }
    }
};

class Session {
public:
    void Step(int present) {
        const bool inMenu = menuPicture != nullptr;
        const bool inGame = !inMenu && PlayAssets::atlas != nullptr;
        SessionStream::Phase phase = inGame ? SessionStream::Phase::Game : SessionStream::Phase::Menu;
        if (inGame && PlayState::gameOver) phase = SessionStream::Phase::GameOver;
        if (inGame && !startedGame_) StartGame(present);
        if (inMenu && startedGame_ && !backInMenu_) {
            backInMenu_ = true;
            quitAt_ = present + 30;
        }
        if (inGame) PlayStep(present);
        if (inMenu && !scripted_) {
            scripted_ = true;
            ScriptMenu(present + 10);
        }
        clicks_.Step(present);
        keyUp(present);
        if (startedGame_) Headless::AdvanceClockMs(kExtraMsPerFrame);
        if ((quitAt_ > 0 && present >= quitAt_) || present >= kLastPresent) KScreen::RequestQuit();
        phase_ = phase;
    }
    SessionStream::Phase phase() const { return phase_; }

private:
    // Every page, then the one-minute game.
    void ScriptMenu(int present) {
        const int pages[][2] = {{450, 176}, {450, 204}, {450, 260}, {450, 233}, {450, 148}};
        int at = present;
        for (const auto& page : pages) {
            clicks_.At(at, page[0], page[1]);
            at += 12;
        }
        clicks_.At(at, 200, 158);       // one minute
        clicks_.At(at + 10, 487, 390);  // play
    }
    void StartGame(int present) {
        startedGame_ = true;
        gameStart_ = present;
        // A few specials on the board, so that some go off.
        const SpecialKind kinds[] = {SpecialKind::Bomb, SpecialKind::Horizontal, SpecialKind::Vertical,
                                     SpecialKind::Cross, SpecialKind::Question};
        for (int i = 0; i < 10; ++i) board.At((i * 5) % kBoardColumns, (i * 3) % kBoardRows).special = kinds[i % 5];
    }
    void PlayStep(int present) {
        const int inGame = present - gameStart_;
        if (PlayState::gameOver) {
            // The name entry takes a Return once the overlay is up; then the leave button.
            if (gameOverAt_ == 0) gameOverAt_ = present;
            if (present == gameOverAt_ + 60) Key(KKey::Return, present);
            if (present == gameOverAt_ + 150) clicks_.At(present, 300, 450);
            return;
        }
        if (inGame == 200) clicks_.At(present, 223, 451);  // hint
        if (inGame == 320) Key(KKey::P, present);          // pause
        if (inGame == 360) Key(KKey::P, present);
        if (inGame > 60 && inGame % kFramesBetweenMoves == 0 && (inGame < 300 || inGame > 380)) {
            const auto moves = testmoves::ExchangesThatMakeRuns();
            if (moves.empty()) return;
            const auto& move = moves[size_t(inGame / kFramesBetweenMoves) % moves.size()];
            clicks_.At(present, kBoardLeftPx + kCellPitchPx * move[0] + 21, kBoardTopPx + kCellPitchPx * move[1] + 21);
            clicks_.At(present + 4, kBoardLeftPx + kCellPitchPx * move[2] + 21,
                       kBoardTopPx + kCellPitchPx * move[3] + 21);
        }
    }
    void Key(uint8_t key, int present) {
        testkeys::SetKitKey(key, true);
        heldKey_ = key;
        pumpsHeld_ = 0;
        keyUpAt_ = present + 3;
    }
    void keyUp(int present) {
        if (keyUpAt_ == present) Release();
    }

public:
    // Some waits for a key's release draw no frames: the key comes up while they poll.
    void Pumped() {
        if (keyUpAt_ >= 0 && ++pumpsHeld_ > kPumpsKeyHeld) Release();
    }

private:
    static constexpr int kPumpsKeyHeld = 100;
    void Release() {
        testkeys::SetKitKey(heldKey_, false);
        keyUpAt_ = -1;
        pumpsHeld_ = 0;
    }
    int pumpsHeld_ = 0;

    Clicks clicks_;
    bool scripted_ = false, startedGame_ = false, backInMenu_ = false;
    int gameStart_ = 0, gameOverAt_ = 0, quitAt_ = 0, keyUpAt_ = -1;
    uint8_t heldKey_ = 0;
    SessionStream::Phase phase_ = SessionStream::Phase::Menu;
};

}  // namespace

int main() {
    Headless::Reset();
    const fs::path program = fs::canonical("/proc/self/exe").parent_path();
    testfiles::TempFolder folder("session-frames");
    const fs::path& work = folder.Path();
    testfiles::LinkProgramFolder(program, work);
    if (chdir(work.c_str()) != 0) return 1;
    Headless::SetProgramFolder(work.string());
    Headless::SetDialogScript({{Headless::DialogAction::Kind::Enter}});
    Headless::SetMouse(-100, -100);

    const bool software = Platform::GetRenderer() == Platform::Renderer::Software;
    std::vector<uint8_t> kinds(size_t(SessionStream::kWidth) * SessionStream::kHeight, 0);
    if (software) KCompositor::Shared().SetKindMap(kinds.data());
    Session session;
    bool written = true;
    Headless::SetPresentHook([&](int present) {
        SessionStream::Header header{};
        header.present = present;
        header.phase = int32_t(session.phase());
        Platform::FrameRegion region;
        if (Headless::LastPresentChanged() && Headless::LastPresentRegion(region)) {
            header.x1 = region.x1, header.y1 = region.y1, header.x2 = region.x2, header.y2 = region.y2;
        }
        header.hasKinds = software ? 1 : 0;
        const std::vector<uint8_t> frame = Headless::ReadFrame();
        written = written && SessionStream::Write(stdout, header, frame, kinds);
        session.Step(present);
    });
    Headless::SetPumpHook([&] { session.Pumped(); });
    RunZirp();
    SessionStream::Header end{};
    end.present = -1;
    written = written && SessionStream::Write(stdout, end, {}, {});
    std::fflush(stdout);
    if (chdir("/") != 0) return 1;
    return written ? 0 : 1;
}
