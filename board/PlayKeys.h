// Every key the play screen reads, named once: the loop's own keys, the board's
// cursor keys and the name entry's. A recording of a game's input takes the keys
// of kPlayScreenKeys and needs no others.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "kit/KControls.h"

namespace PlayKeys {

inline constexpr uint8_t kNewGame = KKey::F1;   // held, deals on every frame
inline constexpr uint8_t kPause = KKey::P;      // a letter in the name entry
inline constexpr uint8_t kLeave = KKey::Escape;
inline constexpr uint8_t kHint = KKey::H;       // as the hint button
// The board's cursor; in the order of the kit's codes.
inline constexpr uint8_t kCursorLeft = KKey::Left;
inline constexpr uint8_t kCursorUp = KKey::Up;
inline constexpr uint8_t kCursorDown = KKey::Down;
inline constexpr uint8_t kCursorRight = KKey::Right;
// Either picks the gem under the cursor, as a click on it would.
inline constexpr uint8_t kPick = KKey::Space;
inline constexpr uint8_t kPickToo = KKey::Return;
// The name entry: letters and Space type, Backspace deletes, Return confirms.
inline constexpr uint8_t kFirstLetter = KKey::A;
inline constexpr uint8_t kLastLetter = KKey::Z;
inline constexpr uint8_t kNameSpace = KKey::Space;
inline constexpr uint8_t kNameDelete = KKey::Backspace;
inline constexpr uint8_t kNameConfirm = KKey::Return;

inline constexpr int kLetterCount = kLastLetter - kFirstLetter + 1;

// Each key once: P and H are letters, Space and Return serve the board and the name.
inline constexpr auto kPlayScreenKeys = [] {
    const uint8_t named[] = {kNewGame, kLeave, kCursorLeft, kCursorUp, kCursorDown,
                             kCursorRight, kPick, kPickToo, kNameDelete};
    std::array<uint8_t, sizeof named + kLetterCount> keys{};
    std::size_t n = 0;
    for (uint8_t key : named) keys[n++] = key;
    for (int k = kFirstLetter; k <= kLastLetter; ++k) keys[n++] = static_cast<uint8_t>(k);
    return keys;
}();

}  // namespace PlayKeys
