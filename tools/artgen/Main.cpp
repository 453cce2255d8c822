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

#include "tools/artgen/Art.h"
#include "tools/artgen/Files.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program folder> [help page source]\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const std::string data = root + "/data/";
    const std::string res = root + "/resources/";

    // Independent jobs, run side by side; each writes its own files.
    std::vector<std::function<void()>> jobs = {
        [&] { WriteTga(data + "menu.tga", MakeMenuSheet()); },
        [&] { WriteTga(data + "ingame.tga", MakePlaySheet()); },
        [&] { WriteTga(data + "credits.tga", MakeCredits()); },
        [&] {
            for (int k = 0; k < kGemCount; ++k) {
                const Canvas gem = MakeGem(k);
                char name[64];
                std::snprintf(name, sizeof name, "gems/default/gem%02d.tga", k + 1);
                WriteTga(data + name, gem);
                std::snprintf(name, sizeof name, "help/gem%d.png", k + 1);
                WritePng(data + name, gem);
            }
            WriteTga(data + "select.tga", MakeSelectionFrame());
            WriteTga(data + "mouse.tga", MakeMouseCursor());
        },
        [&] {
            const char* files[kOverlayCount] = {"bomb.tga", "horiz.tga", "verti.tga", "xzap.tga", "question.tga"};
            const char* help[kOverlayCount] = {"bomb.png", "row.png", "column.png", "cross.png", "question.png"};
            for (int i = 0; i < kOverlayCount; ++i) {
                WriteTga(data + files[i], MakeOverlay(Overlay(i)));
                WritePng(data + "help/" + help[i], MakeLegendGem(Overlay(i)));
            }
        },
        [&] {
            WriteTga(data + "timenmb.tga", MakeClockFont());
            WriteTga(data + "numbers.tga", MakeScoreFont());
            WriteTga(data + "highscalp.tga", MakeMenuFont());
        },
        [&] {
            WriteTga(data + "gameover.tga", MakeGameOver());
            WriteTga(data + "entername.tga", MakeNameEntry(false));
            WriteTga(data + "enternamer.tga", MakeNameEntry(true));
            WriteBmp24(data + "loading.bmp", MakeLoading());
        },
        [&] {
            for (const Sound& s : MakeSounds()) WriteWav(data + "audio/" + s.name + ".wav", s.samples);
        },
        [&] {
            WriteBmp24(res + "dialog.bmp", MakeDialogPicture());
            WriteBmp24(res + "dialogface.bmp", MakeDialogFace());
            WriteBmp24(res + "dialogparts.bmp", MakeDialogParts());
            const Canvas icon = MakeIcon(64);
            WriteBmp32(res + "icon.bmp", icon);
            for (int size : {16, 32, 48, 64, 128, 256})
                WritePng(res + "icons/zirp-" + std::to_string(size) + ".png", size == 64 ? icon : MakeIcon(size));
            WritePng(data + "help/icon.png", icon);
        },
    };
    std::vector<std::thread> threads;
    for (auto& job : jobs) threads.emplace_back(job);
    for (auto& t : threads) t.join();

    if (argc >= 3) {
        std::filesystem::create_directories(data + "help");
        std::filesystem::copy_file(argv[2], data + "help/index.html",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return 0;
}
