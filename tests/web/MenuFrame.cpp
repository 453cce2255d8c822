// Prints the desktop build's frame of the main menu at rest, with the pointer
// outside the window, as 640 x 480 RGB bytes (top row first) on stdout: what the
// page's canvas must show at the same moment. Runs the whole program on the
// headless platform in a private folder whose data are the real generated files.
// With --presents-over MS it prints instead how many frames the menu at rest
// presents in MS milliseconds of the program's clock: the pace the page must keep.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/KScreen.h"
#include "kit/platform/headless/Headless.h"
#include "shell/Shell.h"
#include "testing/ProgramCopy.h"
#include "testing/TempFolder.h"

namespace fs = std::filesystem;

namespace {
constexpr int kSteadyFrames = 5;  // equal frames in a row that count as at rest
constexpr int kMaxFrames = 2000;
}  // namespace

int main(int argc, char** argv) {
    long countOverMs = 0;
    if (argc == 3 && std::strcmp(argv[1], "--presents-over") == 0) countOverMs = std::atol(argv[2]);
    if (argc != 1 && countOverMs <= 0) {
        std::fprintf(stderr, "usage: %s [--presents-over MS]\n", argv[0]);
        return 2;
    }
    Headless::Reset();
    const fs::path program = fs::canonical("/proc/self/exe").parent_path();
    testfiles::TempFolder folder("menu-frame");
    const fs::path& work = folder.Path();
    testfiles::LinkProgramFolder(program, work);
    if (chdir(work.c_str()) != 0) return 1;
    Headless::SetProgramFolder(work.string());
    Headless::SetDialogScript({{Headless::DialogAction::Kind::Enter}});
    Headless::SetMouse(-100, -100);

    std::vector<uint8_t> last;
    int steady = 0;
    bool written = false;
    int restingSince = -1;  // the present from which the frames are counted
    uint64_t restingSinceUs = 0;
    Headless::SetPresentHook([&](int presents) {
        if (written) return;
        if (restingSince >= 0) {
            if (Headless::ClockUs() - restingSinceUs <= uint64_t(countOverMs) * 1000) return;
            written = std::printf("%d\n", presents - 1 - restingSince) > 0;
            KScreen::RequestQuit();
            return;
        }
        std::vector<uint8_t> frame = Headless::ReadFrame();
        steady = frame == last ? steady + 1 : 0;
        last = std::move(frame);
        if (countOverMs > 0 && steady >= kSteadyFrames) {
            restingSince = presents;
            restingSinceUs = Headless::ClockUs();
            return;
        }
        if (steady >= kSteadyFrames || presents >= kMaxFrames) {
            written = steady >= kSteadyFrames && std::fwrite(last.data(), 1, last.size(), stdout) == last.size();
            KScreen::RequestQuit();
        }
    });
    RunZirp();
    if (chdir("/") != 0) return 1;  // out of the folder before it goes
    return written ? 0 : 1;
}
