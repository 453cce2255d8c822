// The end of a game: the overlay that grows in over the board, and the name
// entry when the result earns a place.
#include <cstring>

#include "board/PlayKeys.h"
#include "kit/KBitmapFont.h"
#include "kit/KControls.h"
#include "kit/KGraphic.h"
#include "play/HighScores.h"
#include "play/Play.h"
#include "common/PlayAssets.h"
#include "common/PlayLayout.h"
#include "common/MenuAssets.h"
#include "common/ScreenSize.h"

char pendingName[kNameMaxChars + 1] = {};
int32_t nameCursor = 0;
int32_t cursorBlink = 0;

namespace {
constexpr float kOverlayAreaHeightPx = 357.0f;  // the overlay centres in the band below the captions
constexpr float kOverlayAreaTopPx = 77.0f;
constexpr float kConfirmedFadePerFrame = 0.1f;
constexpr int32_t kLastCursorPos = kNameMaxChars - 1;
constexpr int32_t kCursorHiddenFrames = 35;
constexpr int32_t kCursorCycleFrames = 70;
constexpr int kCursorGapPx = 1;  // between the name's advance and the cursor block
constexpr int kCursorWidthPx = 6;
constexpr int kCursorHeightPx = 9;

// The picture whole, centred over the board, zoomed about its own centre.
void DrawOverlayPicture(KGraphic* picture, float zoom, float alpha) {
    if (!picture) return;
    const float w = picture->GetWidth();
    const float h = picture->GetHeight();
    const int x = static_cast<int>((kScreenWidthPx - w) * 0.5f);
    const int y = static_cast<int>((kOverlayAreaHeightPx - h) * 0.5f + kOverlayAreaTopPx);
    picture->BlitTransformed(0, 0, w, h, x, y, 0.0f, zoom, alpha);
}

enum class NameKey { None, Character, Confirm, Delete };

// The last key found held decides, in the order letters, space, Enter, Backspace.
NameKey ReadNameKey(char& character) {
    NameKey key = NameKey::None;
    for (uint8_t k = PlayKeys::kFirstLetter; k <= PlayKeys::kLastLetter; ++k) {
        if (KControls::IsKeyDown(k)) {
            key = NameKey::Character;
            character = static_cast<char>('a' + (k - PlayKeys::kFirstLetter));
        }
    }
    if (KControls::IsKeyDown(PlayKeys::kNameSpace)) {
        key = NameKey::Character;
        character = ' ';
    }
    if (KControls::IsKeyDown(PlayKeys::kNameConfirm)) key = NameKey::Confirm;
    if (KControls::IsKeyDown(PlayKeys::kNameDelete)) key = NameKey::Delete;
    return key;
}

// One press gives one character: hold on until every key of the entry is up
// (or the window is closed).
void WaitForNameKeysUp() {
    for (uint8_t k = PlayKeys::kFirstLetter; k <= PlayKeys::kLastLetter; ++k) KControls::WaitKeyRelease(k);
    KControls::WaitKeyRelease(PlayKeys::kNameSpace);
    KControls::WaitKeyRelease(PlayKeys::kNameDelete);
    KControls::WaitKeyRelease(PlayKeys::kNameConfirm);
}

void TypeCharacter(char character) {
    pendingName[nameCursor] = character;
    ++nameCursor;
    if (nameCursor >= kLastCursorPos) nameCursor = kLastCursorPos;  // further characters replace the 19th
}

// Removes the last character. With all 19 typed the cursor stands on the 19th
// rather than after it, so the last character is found by length, not by cursor.
void DeleteCharacter() {
    const int32_t length = static_cast<int32_t>(strnlen(pendingName, kNameMaxChars));
    if (length == 0) return;
    pendingName[length - 1] = 0;
    nameCursor = length - 1;  // at most 18: the name holds 19 characters
}

void ConfirmName() {
    PlayState::nameEntered = true;
    char name[kNameMaxChars + 1];
    std::memcpy(name, pendingName, kNameMaxChars);
    name[kNameMaxChars] = 0;
    InsertHighScore(name);
}

void RunNameKeys() {
    char character = 0;
    switch (ReadNameKey(character)) {
        case NameKey::None: break;
        case NameKey::Character:
            TypeCharacter(character);
            WaitForNameKeysUp();
            break;
        case NameKey::Delete:
            DeleteCharacter();
            WaitForNameKeysUp();
            break;
        case NameKey::Confirm:
            ConfirmName();  // the keys are not read again this game, so no wait for Enter
            break;
    }
}

void DrawNameAndCursor() {
    int width = -1;
    if (menuFont) {
        menuFont->DrawText(pendingName, kNameEntryXPx, kNameEntryYPx);
        width = menuFont->GetTextWidth(pendingName);
    }
    ++cursorBlink;
    if (cursorBlink > kCursorHiddenFrames) {
        const float left = static_cast<float>(width + kNameEntryXPx + kCursorGapPx);
        KGraphic::FillRect(left, kNameEntryYPx, left + kCursorWidthPx, kNameEntryYPx + kCursorHeightPx, 0, 0, 0, 1);
    }
    if (cursorBlink > kCursorCycleFrames) cursorBlink = 0;
}
}  // namespace

void UpdateGameOverOverlay() {
    if (!PlayAssets::gameOverPicture || PlayState::overlayFade <= 0.0f) return;
    if (!ResultQualifies()) {
        if (PlayState::mode == GameMode::Relaxed) {
            PlayState::nameEntered = true;  // a relaxed game without a place just ends
        } else if (PlayState::nameEntered) {
            DrawOverlayPicture(PlayAssets::nameEntryPicture, 1.0f, PlayState::overlayFade);
            PlayState::overlayFade -= kConfirmedFadePerFrame;
        } else {
            DrawOverlayPicture(PlayAssets::gameOverPicture, PlayState::overlayFade, PlayState::overlayFade);
        }
        return;
    }
    DrawOverlayPicture(PlayAssets::nameEntryPicture, PlayState::overlayFade, PlayState::overlayFade);
    if (PlayState::overlayFade < 1.0f) return;  // keys and name only once the picture is fully in
    RunNameKeys();
    DrawNameAndCursor();
}
