// The frame target, BMP decoding, the executable's folder and the link launcher,
// shared by the game's platform and its headless twin.
#include "kit/platform/sdl/SdlShared.h"
#include "kit/platform/sdl/SdlGlEntryPoints.h"

#include "kit/BmpDecoder.h"
#include "kit/FileAccess.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <thread>

extern char** environ;

namespace SdlShared {

namespace {
void* SdlLookup(const char* name) { return SDL_GL_GetProcAddress(name); }

// A closed terminal's hang-up is a quit request like a logout's SIGTERM: whatever
// takes SIGTERM at that moment (SDL's handler, which asks the game to quit and so
// saves) takes the hang-up too.
void PassHangUpOn(int) { raise(SIGTERM); }

void TakeHangUpAsQuit() {
    struct sigaction current = {};
    // Started under nohup, the hang-up stays ignored.
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction pass = {};
    pass.sa_handler = PassHangUpOn;
    sigemptyset(&pass.sa_mask);
    pass.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &pass, nullptr);
}
}  // namespace

void RequestKitContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool LoadFramebufferFunctions() {
    // Every GL function resolves through SDL's library from now on.
    SdlGlEntryPoints::SetLookup(SdlLookup);
    return GlFrameTarget::LoadFramebufferFunctions(SdlLookup);
}

bool StartVideo(uint32_t subsystems) {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    const bool onPurpose = chosen != nullptr && chosen[0] != '\0';
    const bool started = SDL_InitSubSystem(subsystems | SDL_INIT_VIDEO) == 0;
    TakeHangUpAsQuit();
    const char* driver = started ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool showsNothing = driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
                              std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0;
    if (!onPurpose && showsNothing) {
        std::fprintf(stderr, "Zirp needs a graphical display (no X11 or Wayland display was found)\n");
        std::exit(1);
    }
    return started;
}

bool DecodeBmpFile(const char* path, std::vector<uint8_t>& pixels, int& width, int& height, const char*& failure) {
    pixels.clear();
    width = height = 0;
    // The largest picture's bytes with room for headers, palette and row padding.
    constexpr size_t kMaxBmpFileBytes = static_cast<size_t>(kMaxPictureSide) * kMaxPictureSide * 4 + 4096;
    std::vector<uint8_t> bytes;
    switch (ReadGameFile(path ? path : "", kMaxBmpFileBytes, true, bytes)) {
        case FileReadStatus::Ok: break;
        case FileReadStatus::Missing: failure = "file not found"; return false;
        case FileReadStatus::Directory: failure = "File is a directory"; return false;
        case FileReadStatus::NotRegular: failure = "File is not a regular file"; return false;
        case FileReadStatus::TooLarge: failure = "Picture is too large"; return false;
        default: failure = "File could not be read"; return false;
    }
    return DecodeBmp(bytes.data(), bytes.size(), pixels, width, height, failure);
}

std::string ExecutableFolderOfProcess() {
    std::string folder;
    if (char* base = SDL_GetBasePath()) {
        folder = base;
        SDL_free(base);
    } else {
        char exe[PATH_MAX];
        ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (length > 0) {
            folder.assign(exe, static_cast<size_t>(length));
            size_t slash = folder.rfind('/');
            folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
        }
    }
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

std::string UserDataFolderFrom(const char* xdgDataHome, const char* home, const char* program) {
    auto withoutTrailingSlashes = [](std::string folder) {
        while (!folder.empty() && folder.back() == '/') {
            folder.pop_back();
        }
        return folder;
    };
    std::string base;
    // A relative XDG_DATA_HOME is not to be used: fall back as if it were unset.
    if (xdgDataHome && xdgDataHome[0] == '/') {
        base = withoutTrailingSlashes(xdgDataHome);
    } else if (home && home[0] == '/') {
        base = withoutTrailingSlashes(home) + "/.local/share";
    } else {
        return {};
    }
    return base + "/" + (program ? program : "");
}

std::string UserDataFolderOfProcess(const char* program) {
    const char* home = std::getenv("HOME");
    // A service account without HOME still has a home folder in the user database.
    if (!home || home[0] == '\0') {
        if (const passwd* user = getpwuid(getuid())) {
            home = user->pw_dir;
        }
    }
    return UserDataFolderFrom(std::getenv("XDG_DATA_HOME"), home, program);
}

bool SpawnDefaultHandler(const char* target) {
    if (!target) {
        return false;
    }
    std::string argument = target;  // passed as one argument, spaces and quotes untouched
    char program[] = "xdg-open";
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    // xdg-open says at once when nothing on this desktop opens the target; a browser
    // it started in its place keeps it running, which counts as opened.
    constexpr int kVerdictWaitMs = 2000, kVerdictPollMs = 20;
    for (int waited = 0; waited < kVerdictWaitMs; waited += kVerdictPollMs) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (done < 0 && errno != EINTR) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kVerdictPollMs));
    }
    // Reap only our own child, so no other part of the program loses its exit status.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace SdlShared
