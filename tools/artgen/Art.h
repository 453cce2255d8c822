// The pictures and sounds the generator makes, one function per file family.
#pragma once

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/OverlayLayout.h"
#include "tools/artgen/Raster.h"

inline constexpr int kGemSizePx = 42;

// Board pieces (Gems.cpp).
Canvas MakeGem(int kind, int size = kGemSizePx);  // kind 0..6
Canvas MakeSelectionFrame();
Canvas MakeBoardCursor();  // the keyboard's cursor, beside the selection frame
enum class Overlay { Bomb, Row, Column, Cross, Question };
inline constexpr int kOverlayCount = 5;
// The special gem whose mark each overlay is.
inline constexpr SpecialKind SpecialOf(Overlay which) {
    constexpr SpecialKind kSpecials[kOverlayCount] = {SpecialKind::Bomb, SpecialKind::Horizontal, SpecialKind::Vertical,
                                                      SpecialKind::Cross, SpecialKind::Question};
    return kSpecials[int(which)];
}
Canvas MakeOverlay(Overlay which);
Canvas MakeMouseCursor();
Canvas MakeIcon(int size);  // the program icon at any size

// Fonts (Fonts.cpp).
Canvas MakeClockFont();
Canvas MakeScoreFont();
Canvas MakeMenuFont();

// Sheets and overlays (PlaySheet.cpp, MenuSheet.cpp).
Canvas MakePlaySheet();
Canvas MakeGameOver();
Canvas MakeNameEntry(bool relaxed);
Canvas MakeMenuSheet();
Canvas MakeCredits();
Canvas MakeLoading();

// Start-up dialog (Dialog.cpp).
Canvas MakeDialogPicture();
Canvas MakeDialogFace();
Canvas MakeDialogParts();

// Sounds (Sounds.cpp): name without extension, samples at 44100 Hz.
// Every sound's samples, in SoundId order.
std::vector<std::vector<float>> MakeSounds();

// A gem wearing the overlay, for the how-to-play page and the help pictures.
Canvas MakeLegendGem(Overlay which);
