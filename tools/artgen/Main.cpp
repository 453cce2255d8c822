// Makes every picture and sound of the game beside the built program:
//   zirp_artgen <program folder> [help page source]
// writes <folder>/data/... and <folder>/resources/...; the same program writes the
// same bytes every time.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/DataFiles.h"
#include "tools/artgen/Art.h"
#include "tools/artgen/Files.h"

// Treats each group of output files as a closure in one list, starts a thread per closure and
// waits for them all before it copies the optional help page. The closures capture by reference
// and only read the shared paths and the name lookup, so they need no lock as long as no two of
// them write the same file. Without a folder argument it prints the usage and returns 2 before
// anything is written.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program folder> [help page source]\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    // Both prefixes end in a slash because file names are appended to them directly.
    const std::string data = root + "/data/";
    const std::string res = root + "/resources/";
    // A file the game reads, by its name in the game's table.
    auto out = [&](const char* name) { return DataFiles::ProgramFilePath(root, name); };

    // Independent jobs, run side by side; each writes its own files.
    std::vector<std::function<void()>> jobs = {
        [&] { WriteTga(out(DataFiles::kMenuSheet), MakeMenuSheet()); },
        [&] { WriteTga(out(DataFiles::kPlayAtlas), MakePlaySheet()); },
        [&] { WriteTga(out(DataFiles::kCredits), MakeCredits()); },
        [&] {
            for (int k = 0; k < kGemKindCount; ++k) {
                const Canvas gem = MakeGem(k);
                WriteTga(out(DataFiles::kGems[k]), gem);
                // Help names count from 1 while kinds count from 0, so kind 0 becomes gem1.png.
                WritePng(data + "help/gem" + std::to_string(k + 1) + ".png", gem);
            }
            WriteTga(out(DataFiles::kSelectionFrame), MakeSelectionFrame());
            WriteTga(out(DataFiles::kBoardCursor), MakeBoardCursor());
            WriteTga(out(DataFiles::kMouseCursor), MakeMouseCursor());
        },
        [&] {
            // Both name lists must keep the order of the Overlay values, as the same index picks
            // the file names and the picture.
            const char* files[kOverlayCount] = {DataFiles::kBombOverlay, DataFiles::kRowOverlay,
                                                DataFiles::kColumnOverlay, DataFiles::kCrossOverlay,
                                                DataFiles::kQuestionOverlay};
            const char* help[kOverlayCount] = {"bomb.png", "row.png", "column.png", "cross.png", "question.png"};
            for (int i = 0; i < kOverlayCount; ++i) {
                WriteTga(out(files[i]), MakeOverlay(Overlay(i)));
                // The help page gets the overlay already laid over a gem; the game's file holds
                // the overlay alone.
                WritePng(data + "help/" + help[i], MakeLegendGem(Overlay(i)));
            }
        },
        [&] {
            WriteTga(out(DataFiles::kClockFont), MakeClockFont());
            WriteTga(out(DataFiles::kScoreFont), MakeScoreFont());
            WriteTga(out(DataFiles::kMenuFont), MakeMenuFont());
        },
        [&] {
            WriteTga(out(DataFiles::kGameOver), MakeGameOver());
            WriteTga(out(DataFiles::kNameEntry), MakeNameEntry(false));
            WriteTga(out(DataFiles::kNameEntryRelaxed), MakeNameEntry(true));
            WriteBmp24(out(DataFiles::kLoading), MakeLoading());
        },
        [&] {
            const std::vector<std::vector<float>> sounds = MakeSounds();
            // Sounds are matched to file names by position alone, so MakeSounds must return them
            // in the order of kSounds.
            for (int i = 0; i < kSoundCount; ++i) WriteWav(out(DataFiles::kSounds[i]), sounds[i]);
        },
        [&] {
            WriteBmp24(out(DataFiles::kDialogPicture), MakeDialogPicture());
            WriteBmp24(out(DataFiles::kDialogFace), MakeDialogFace());
            WriteBmp24(out(DataFiles::kDialogParts), MakeDialogParts());
            const Canvas icon = MakeIcon(64);
            WriteBmp32(out(DataFiles::kIcon), icon);
            std::vector<Canvas> iconSizes;
            for (int size : {16, 32, 48, 64, 128, 256}) {
                // The 64 pixel icon is drawn once and reused here, in the bitmap above and in the
                // help picture below.
                iconSizes.push_back(size == 64 ? icon : MakeIcon(size));
                WritePng(res + "icons/zirp-" + std::to_string(size) + ".png", iconSizes.back());
            }
            // The Windows build's program icon, compiled into its resources.
            WriteIco(res + "zirp.ico", iconSizes);
            WritePng(data + "help/icon.png", icon);
        },
    };
    std::vector<std::thread> threads;
    for (auto& job : jobs) threads.emplace_back(job);
    // The closures refer to locals of main, so every thread has to finish before main returns;
    // destroying a thread that was not joined would also terminate the program.
    for (auto& t : threads) t.join();

    if (argc >= 3) {
        std::filesystem::create_directories(data + "help");
        // Without overwrite_existing, a second run into the same folder would throw on the page
        // already there.
        std::filesystem::copy_file(argv[2], data + "help/index.html",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return 0;
}
