// A seeded game that plays itself in a real window: the board's rules and drawing
// frame by frame, a gem pair exchanged whenever the board comes to rest. Uses the
// game's art beside the program when it is there, plain test pictures otherwise.
// Usage: zirp_board_demo [frames] [seed]; exits 1 when no move scored.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardLocal.h"
#include "board/Random.h"
#include "kit/KGraphic.h"
#include "kit/KScreen.h"
#include "kit/KSystem.h"
#include "common/PlayAssets.h"
#include "common/PlayState.h"
#include "common/Prefs.h"
#include "testing/TempFolder.h"
#include "testing/RunMoves.h"
#include "testing/TestFiles.h"

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

// A test picture: a filled disc (or square) in one colour on a clear background.
std::string WriteTestPicture(const std::filesystem::path& folder, const std::string& name, int side, Rgba colour,
                             bool disc) {
    const std::filesystem::path path = folder / name;
    // For a side of 40 the centre is 19.5, between the two middle pixels, which keeps the disc
    // symmetrical. In row 19 pixel 0 falls just outside (380.5 against 380.25) and pixel 1 inside,
    // so the disc spans columns 1 to 38.
    const float centre = (side - 1) / 2.0f;
    testfiles::WriteTga(path.string(), side, side, 32, [&](int x, int y) {
        const float dx = x - centre, dy = y - centre;
        const bool inside = !disc || dx * dx + dy * dy <= centre * centre;
        // Pixels outside the shape keep the colour and lose only their alpha, so smoothing at the
        // edge mixes in no other colour.
        return testfiles::Rgba{colour.r, colour.g, colour.b, uint8_t(inside ? colour.a : 0)};
    });
    return path.string();
}

// Takes the path as given, unlike LoadGamePicture, because the test pictures lie in a temporary
// folder and not beside the program. The caller owns the result.
KGraphic* Load(const std::string& path) {
    auto* picture = new KGraphic();
    picture->LoadPicture(path.c_str(), true, false, true);
    return picture;
}

// These two files stand for the whole set: if either is absent, every picture comes from
// LoadTestPictures, and the other art files are not looked for.
bool GameArtPresent() {
    return std::filesystem::exists(KSystem::MakePath("data\\gems\\default\\gem01.tga")) &&
           std::filesystem::exists(KSystem::MakePath("data\\ingame.tga"));
}

void LoadGameArt() {
    char name[64];
    for (int k = 0; k < kGemKindCount; ++k) {
        // The 0 is fixed text, so k = 0 gives gem01 and k = 6 gives gem07; ten or more kinds would
        // need another format.
        std::snprintf(name, sizeof name, "data\\gems\\default\\gem0%i.tga", k + 1);
        PlayAssets::gemPictures[k] = Load(KSystem::MakePath(name));
    }
    PlayAssets::atlas = Load(KSystem::MakePath("data\\ingame.tga"));
    PlayAssets::selectionFrame = Load(KSystem::MakePath("data\\select.tga"));
    PlayAssets::bombOverlay = Load(KSystem::MakePath("data\\bomb.tga"));
    PlayAssets::rowOverlay = Load(KSystem::MakePath("data\\horiz.tga"));
    PlayAssets::columnOverlay = Load(KSystem::MakePath("data\\verti.tga"));
    PlayAssets::crossOverlay = Load(KSystem::MakePath("data\\xzap.tga"));
    PlayAssets::questionOverlay = Load(KSystem::MakePath("data\\question.tga"));
}

// Leaves the atlas null, which is what makes main paint a plain panel behind the board.
void LoadTestPictures(const std::filesystem::path& folder) {
    // One colour per gem kind. If kGemKindCount grew without a new row here, the extra kinds would
    // be zero-filled and so fully transparent.
    const Rgba gemColours[kGemKindCount] = {
        {230, 40, 40, 255},  {40, 200, 60, 255},  {50, 90, 230, 255},  {240, 210, 40, 255},
        {200, 60, 220, 255}, {40, 210, 220, 255}, {240, 140, 30, 255},
    };
    for (int k = 0; k < kGemKindCount; ++k)
        PlayAssets::gemPictures[k] =
            Load(WriteTestPicture(folder, "gem" + std::to_string(k) + ".tga", 40, gemColours[k], true));
    PlayAssets::selectionFrame = Load(WriteTestPicture(folder, "select.tga", 44, {255, 255, 255, 160}, false));
    KGraphic** overlays[] = {&PlayAssets::bombOverlay, &PlayAssets::rowOverlay, &PlayAssets::columnOverlay,
                             &PlayAssets::crossOverlay, &PlayAssets::questionOverlay};
    // The bound must match the overlay list above. Even places get discs (bomb, column, question)
    // and odd ones squares (row, cross), so neighbours in the list differ in shape.
    for (int n = 0; n < 5; ++n)
        *overlays[n] = Load(
            WriteTestPicture(folder, "overlay" + std::to_string(n) + ".tga", 28, {255, 255, 255, 255}, n % 2 == 0));
}

// Covers exactly what the two loaders fill. The atlas may still be null after LoadTestPictures,
// and deleting null does nothing.
void FreePictures() {
    KGraphic** all[] = {&PlayAssets::atlas,          &PlayAssets::selectionFrame, &PlayAssets::bombOverlay,
                        &PlayAssets::rowOverlay,     &PlayAssets::columnOverlay,  &PlayAssets::crossOverlay,
                        &PlayAssets::questionOverlay};
    for (KGraphic** picture : all) {
        delete *picture;
        *picture = nullptr;
    }
    for (KGraphic*& gem : PlayAssets::gemPictures) {
        delete gem;
        gem = nullptr;
    }
}

// True only when no cell has a resize rate set and the board reports no new top row, movement or
// resizing; main counts such frames to time its next move.
bool AtRestAndStill() {
    for (const Cell& cell : board.cells)
        if (cell.scaleRate != 0.0f) return false;
    return !IsTopRowAppearing() && !IsBoardMoving() && !IsAnyGemResizing();
}

// Picks the n-th exchange with a right or lower neighbour that makes a run and
// starts it as the player's two presses would.
void PlayOneMove(unsigned n) {
    // Each entry holds two cells as four numbers, the first pair for one gem and the second for
    // its neighbour.
    const std::vector<std::array<int, 4>> valid = testmoves::ExchangesThatMakeRuns();
    if (valid.empty()) return;
    // The remainder keeps any n within the list: n = 31 with 12 exchanges picks entry 7. The empty
    // list has to be ruled out first, since a remainder by zero is undefined.
    const auto& move = valid[n % valid.size()];
    // Both cells must be marked before TryExchange, which is given no cells of its own.
    board.At(move[0], move[1]).selected = true;
    board.At(move[2], move[3]).selected = true;
    TryExchange();
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0, and then the loop draws no frame.
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1200;
    const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::atoi(argv[2])) : 2024;

    auto* screen = new KScreen();
    if (!screen->CreateGameWindow(640, 480, 16, true, "Zirp board demo")) {
        std::fprintf(stderr, "no window\n");
        delete screen;
        // A status of its own, so a missing window is not mistaken for a run without a score.
        return 2;
    }
    KGraphic::SetTextureFiltering(true);
    // Comes before GameArtPresent and LoadGameArt, which build their paths with KSystem::MakePath.
    KSystem::FindProgramFolder();

    const testfiles::TempFolder temp("board-demo");
    const std::filesystem::path& folder = temp.Path();
    const bool gameArt = GameArtPresent();
    if (gameArt)
        LoadGameArt();
    else
        LoadTestPictures(folder);
    std::printf("pictures: %s\n", gameArt ? "game art" : "test pictures");

    // Difficulty, mode and seed are all set before the board is dealt, and LoadPrefs is not
    // called, so a player's saved settings play no part in the run.
    Prefs::difficulty = 1;
    PlayState::mode = GameMode::Relaxed;  // no clock: the demo plays until its frames are done
    SeedRandom(seed);
    NewBoard(true);

    int moves = 0;
    int stillFrames = 0;
    for (int frame = 0; frame < frames && !KScreen::IsQuitRequested(); ++frame) {
        KGraphic::SetView(0, 0, 0, 1, true);
        if (PlayAssets::atlas)
            PlayAssets::atlas->Blit(0, 0, 640, 480, 0, 0);
        else
            KGraphic::FillRect(66, 85, 579, 430, 0.12f, 0.14f, 0.22f, 1.0f);

        RunBoardRules();
        // A short look at the still board, then the next move.
        stillFrames = AtRestAndStill() ? stillFrames + 1 : 0;
        // Equality rather than "at least" gives one move per rest: the count runs on to 26, 27 and
        // so forth without another, until movement sets it back to 0.
        if (stillFrames == 25) {
            // The frame number varies the choice without drawing on the seeded random numbers.
            PlayOneMove(static_cast<unsigned>(frame));
            ++moves;
        }
        DrawBoard();
        KScreen::Flip(false);
    }
    std::printf("frames %d, moves %d, score %u\n", frames, moves, PlayState::score);

    // Pictures go before the screen they were loaded under, the reverse of the order they were
    // made in.
    FreePictures();
    delete screen;
    return PlayState::score > 0 ? 0 : 1;
}
