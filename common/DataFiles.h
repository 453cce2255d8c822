// Every picture and sound beside the program, named once: the game loads and frees
// them by these names, the art generator writes them and the art tests check them. Names are spelled as the game passes
// them to KSystem::MakePath, with backslashes; ProgramFilePath gives the slashed form.
#pragma once

#include <string>

#include "common/GemKinds.h"
#include "common/SoundSet.h"

namespace DataFiles {

// The menu.
inline constexpr const char* kMenuSheet = "data\\menu.tga";
inline constexpr const char* kCredits = "data\\credits.tga";
inline constexpr const char* kMenuFont = "data\\highscalp.tga";
// Start-up.
inline constexpr const char* kLoading = "data\\loading.bmp";
inline constexpr const char* kMouseCursor = "data\\mouse.tga";
// The play screen.
inline constexpr const char* kPlayAtlas = "data\\ingame.tga";
inline constexpr const char* kGameOver = "data\\gameover.tga";
inline constexpr const char* kNameEntry = "data\\entername.tga";
inline constexpr const char* kNameEntryRelaxed = "data\\enternamer.tga";
inline constexpr const char* kGems[kGemKindCount] = {
    "data\\gems\\default\\gem01.tga", "data\\gems\\default\\gem02.tga", "data\\gems\\default\\gem03.tga",
    "data\\gems\\default\\gem04.tga", "data\\gems\\default\\gem05.tga", "data\\gems\\default\\gem06.tga",
    "data\\gems\\default\\gem07.tga",
};
inline constexpr const char* kSelectionFrame = "data\\select.tga";
inline constexpr const char* kBoardCursor = "data\\keycursor.tga";  // the keyboard's cursor
inline constexpr const char* kClockFont = "data\\timenmb.tga";
inline constexpr const char* kScoreFont = "data\\numbers.tga";
inline constexpr const char* kBombOverlay = "data\\bomb.tga";
inline constexpr const char* kRowOverlay = "data\\horiz.tga";
inline constexpr const char* kColumnOverlay = "data\\verti.tga";
inline constexpr const char* kCrossOverlay = "data\\xzap.tga";
inline constexpr const char* kQuestionOverlay = "data\\question.tga";
// The sounds, in SoundId order.
inline constexpr const char* kSounds[kSoundCount] = {
    "data\\audio\\click.wav",  "data\\audio\\good.wav",    "data\\audio\\zirp.wav", "data\\audio\\hint.wav",
    "data\\audio\\nohint.wav", "data\\audio\\thunder.wav", "data\\audio\\bomb.wav", "data\\audio\\lifeup.wav",
};
// The start-up dialog's pictures and the window icon.
inline constexpr const char* kDialogFace = "resources\\dialogface.bmp";    // whole face, 24-bit
inline constexpr const char* kDialogParts = "resources\\dialogparts.bmp";  // control states, 24-bit
// The face's 160 x 120 picture on its own: shipped, though the dialog shows it as
// part of the face.
inline constexpr const char* kDialogPicture = "resources\\dialog.bmp";
inline constexpr const char* kIcon = "resources\\icon.bmp";  // 64 x 64, 32-bit with alpha

// Every picture above, for the checks of the art.
inline constexpr const char* kPictures[] = {
    kMenuSheet,        kPlayAtlas,       kCredits,   kGems[0],        kGems[1],     kGems[2],     kGems[3],
    kGems[4],          kGems[5],         kGems[6],   kSelectionFrame, kBoardCursor, kBombOverlay, kRowOverlay,  kColumnOverlay,
    kCrossOverlay,     kQuestionOverlay, kClockFont, kScoreFont,      kMenuFont,    kGameOver,    kNameEntry,
    kNameEntryRelaxed, kMouseCursor,     kLoading,   kDialogPicture,  kDialogFace,  kDialogParts,
};
static_assert(kGemKindCount == 7, "kPictures lists every gem picture");

// folder/name with the name's backslashes as slashes, for programs that write or
// read the files without the kit.
inline std::string ProgramFilePath(const std::string& folder, const char* name) {
    std::string path = folder + "/" + name;
    for (size_t i = folder.size() + 1; i < path.size(); ++i)
        if (path[i] == '\\') path[i] = '/';
    return path;
}

}  // namespace DataFiles
