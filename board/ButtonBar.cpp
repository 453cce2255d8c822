// The bar under the board: the button under the mouse is lit, and a press starts
// a new game, buys a hint or leaves; the hint key buys a hint as its button does.
#include "board/Board.h"

#include "board/BoardLocal.h"
#include "board/ButtonBarLayout.h"
#include "board/PlayKeys.h"
#include "kit/KControls.h"
#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "common/PlayAssets.h"
#include "common/PlayState.h"
#include "common/SoundSet.h"

namespace {
// Follows the left button, apart from the board's own latch.
bool barPressLatch = false;
// The hint key's last state: one hint per press, also while paused.
bool hintKeyHeld = false;

void StartNewGame() {
    PlaySound(SoundId::Click, SoundLevel::Full);
    NewBoard(true);
    // Hold here until the button is up, so the press never reaches the new board;
    // a window closed meanwhile ends the wait too.
    KScreen::ProcessMessages();
    KControls::WaitMouseButtonRelease();
}

void BuyHint() {
    if (PlayState::gameOver) return;
    const uint32_t cost = kHintCostPoints * static_cast<uint32_t>(PlayState::scoreMultiplier);
    const bool relaxed = PlayState::mode == GameMode::Relaxed;
    if (!relaxed && PlayState::score < cost) {
        PlaySound(SoundId::NoHint, SoundLevel::Full);
        return;
    }
    PlaySound(SoundId::Hint, SoundLevel::Full);
    ShowHint();
    if (!relaxed) PlayState::score -= cost;
}

void Leave() {
    // A relaxed game has no end of its own: the first press ends it, the next leaves.
    if (PlayState::mode == GameMode::Relaxed && !PlayState::gameOver)
        PlayState::gameOver = true;
    else
        PlayState::leaveRequested = true;
}
}  // namespace

void UpdateButtonBar() {
    const int x = KControls::GetMouseX();
    const int y = KControls::GetMouseY();
    const bool down = KControls::IsMouseButtonDown();

    const BarButton* pressed = nullptr;
    for (const BarButton& button : kBarButtons) {
        if (!button.rect.ContainsInclusive(x, y)) continue;
        const KRect lit = button.rect.Lowered(kLitOffsetPx);
        if (PlayAssets::atlas)
            PlayAssets::atlas->Blit(float(lit.x1), float(lit.y1), float(lit.x2), float(lit.y2), button.rect.x1,
                                    button.rect.y1);
        pressed = &button;
        break;
    }

    const bool hintKey = KControls::IsKeyDown(PlayKeys::kHint);
    if (hintKey && !hintKeyHeld) BuyHint();
    hintKeyHeld = hintKey;

    if (!down || barPressLatch) {
        barPressLatch = down;
        return;
    }
    barPressLatch = true;
    if (!pressed) return;
    switch (pressed->action) {
        case ButtonAction::NewGame: StartNewGame(); break;
        case ButtonAction::Hint: BuyHint(); break;
        case ButtonAction::Leave: Leave(); break;
    }
}
